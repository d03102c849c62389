#pragma once
// F_inputA22: 陣列背離 (199): arrays A and B, the level (4), the cells
// (220 ~ 250, signed) and the result of each case (high-level divergence -1,
// low-level 1, none 0). Answers: dlg_result, dlg_result2 = A, B;
// dlg_params[0..4] = first, last cell, high, low, level; dlg_extra[0] = the
// result without divergence. Each stands in four characters in the token,
// so they are -999 at least.

#include "strategy/editor/dialogs/array_fields.h"
#include "ui/controls.h"

namespace strategy::dialogs {

class F_inputA22 : public ArrayRowsDialog {
public:
    F_inputA22();
    ui::Label Label8{*this, "Label8", "陣列背離"};
    ui::Label Label1{*this, "Label1", "主要陣列A", caption_at(0)};
    ui::ComboBox Cb0{*this, "Cb0", field_at(0), ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "比對陣列B", caption_at(1)};
    ui::ComboBox Cb1{*this, "Cb1", field_at(1), ui::ComboStyle::dropdown_list};
    ui::Label Label3{*this, "Label3", "高低點級數", caption_at(2)};
    ui::ComboBox Cb7{*this, "Cb7", field_at(2)};
    ui::Label Label4{*this, "Label4", "計算區間", caption_at(3)};
    ui::ComboBox Cb2{*this, "Cb2", from_at(3)};
    ui::Label Label9{*this, "Label9", "~", tilde_at(3)};
    ui::ComboBox Cb3{*this, "Cb3", to_at(3)};
    ui::Label Label5{*this, "Label5", "發生高檔背離", caption_at(4)};
    ui::ComboBox Cb4{*this, "Cb4", field_at(4)};
    ui::Label Label6{*this, "Label6", "發生低檔背離", caption_at(5)};
    ui::ComboBox Cb5{*this, "Cb5", field_at(5)};
    ui::Label Label7{*this, "Label7", "未發生背離", caption_at(6)};
    ui::ComboBox Cb6{*this, "Cb6", field_at(6)};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
