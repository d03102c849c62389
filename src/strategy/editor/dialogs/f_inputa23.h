#pragma once
// F_inputA23: 陣列高低點 (200): an array, the cells searched (1 ~ 250), the
// level (4), all signed, and the array that receives the places while
// 輸出相對位置至 is ticked. Answers: dlg_result = the array, dlg_result2 = the
// receiving array or "", dlg_params[0..2] = first, last cell, level. The
// token holds the three in three characters each, so they are -99 at least.

#include "strategy/editor/dialogs/array_fields.h"
#include "ui/controls.h"

namespace strategy::dialogs {

class F_inputA23 : public ArrayRowsDialog {
public:
    F_inputA23();
    ui::Label Label5{*this, "Label5", "陣列高低點"};
    ui::Label Label1{*this, "Label1", "針對陣列", caption_at(0)};
    ui::ComboBox Cb0{*this, "Cb0", field_at(0), ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "偵測區間", caption_at(1)};
    ui::ComboBox Cb2{*this, "Cb2", from_at(1)};
    ui::Label Label6{*this, "Label6", "~", tilde_at(1)};
    ui::ComboBox Cb3{*this, "Cb3", to_at(1)};
    ui::Label Label3{*this, "Label3", "高低點級數", caption_at(2)};
    ui::ComboBox Cb4{*this, "Cb4", field_at(2)};
    ui::CheckBox Chk1{*this, "Chk1", "輸出相對位置至", {120, 540.0 + 420 * 3, 3300, 315}};
    ui::ComboBox Cb1{*this, "Cb1", field_at(4), ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
