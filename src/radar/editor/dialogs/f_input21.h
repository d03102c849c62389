#pragma once
// F_input21, 陣列交叉 (198): arrays A and B and the value the function gives
// on a golden cross, a dead cross, while A is above B and while it is below.
// The values are value fields (at most 900, "Va".."Vl" 901..912) written into
// four characters of the token, so they are refused below -999. Answers:
// dlg_result A, dlg_result2 B, dlg_params 0-3 the four values.

#include "radar/editor/dialogs/array_dialog.h"

namespace radar::dialogs {

class F_input21 : public ArrayDialog {
public:
    F_input21();
    ui::Label Label1{*this, "Label1", "主要陣列A"};
    ui::ComboBox Cb0{*this, "Cb0", {}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "比對陣列B"};
    ui::ComboBox Cb1{*this, "Cb1", {}, ui::ComboStyle::dropdown_list};
    ui::Label Label3{*this, "Label3", "發生黃金交叉"};
    ui::ComboBox Cb2{*this, "Cb2"};
    ui::Label Label4{*this, "Label4", "發生死亡交叉"};
    ui::ComboBox Cb3{*this, "Cb3"};
    ui::Label Label5{*this, "Label5", "未交叉 A > B"};
    ui::ComboBox Cb4{*this, "Cb4"};
    ui::Label Label6{*this, "Label6", "未交叉 A < B"};
    ui::ComboBox Cb5{*this, "Cb5"};

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

}  // namespace radar::dialogs
