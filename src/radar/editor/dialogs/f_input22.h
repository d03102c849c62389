#pragma once
// F_input22, 陣列背離 (199): arrays A and B, the least and greatest gap
// (signed cell fields, at most 250) and the values for a divergence at
// highs, at lows and for none (value fields, at most 900). All five lie in
// four characters of the token and are refused below -999. Answers:
// dlg_result A, dlg_result2 B, dlg_params 0-3 the gaps and the values at
// highs and lows, dlg_extra 0 the value for none.

#include "radar/editor/dialogs/array_dialog.h"

namespace radar::dialogs {

class F_input22 : public ArrayDialog {
public:
    F_input22();
    ui::Label Label1{*this, "Label1", "主要陣列A"};
    ui::ComboBox Cb0{*this, "Cb0", {}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "比對陣列B"};
    ui::ComboBox Cb1{*this, "Cb1", {}, ui::ComboStyle::dropdown_list};
    // Declared in the order the Tab key visits them.
    ui::Label Label5{*this, "Label5", "發生低檔背離"};
    ui::ComboBox Cb5{*this, "Cb5"};
    ui::Label Label4{*this, "Label4", "發生高檔背離"};
    ui::ComboBox Cb4{*this, "Cb4"};
    ui::Label Label7{*this, "Label7", "~"};
    ui::ComboBox Cb3{*this, "Cb3"};
    ui::Label Label3{*this, "Label3", "限制間距"};
    ui::ComboBox Cb2{*this, "Cb2"};
    ui::Label Label6{*this, "Label6", "未發生背離"};
    ui::ComboBox Cb6{*this, "Cb6"};

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

}  // namespace radar::dialogs
