#pragma once
// F_inputA16: 陣列運算 (193): an array, a range, an operator and the operand,
// a number (數值) or a second array (陣列). Answers: dlg_result = the array,
// dlg_result2 = the operator, dlg_extra[0] = "N" or "A", dlg_params[1..3] =
// start, end, the number or the second array. The number is checked even
// while the second array is chosen.

#include "strategy/editor/dialogs/array_fields.h"
#include "ui/controls.h"

namespace strategy::dialogs {

class F_inputA16 : public ArrayRowsDialog {
public:
    F_inputA16();
    ui::Label Label5{*this, "Label5", "陣列運算"};
    ui::Label Label1{*this, "Label1", "針對陣列", caption_at(0)};
    ui::ComboBox Cb0{*this, "Cb0", field_at(0), ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "運算區間", caption_at(1)};
    ui::ComboBox Cb3{*this, "Cb3", from_at(1)};
    ui::Label Label6{*this, "Label6", "~", tilde_at(1)};
    ui::ComboBox Cb4{*this, "Cb4", to_at(1)};
    ui::Label Label3{*this, "Label3", "運算處理", caption_at(2)};
    ui::ComboBox Cb2{*this, "Cb2", field_at(2), ui::ComboStyle::dropdown_list};
    ui::OptionButton Opt1{*this, "Opt1", "數值", {120, 540.0 + 420 * 3, 1260, 315}};
    ui::ComboBox Cb5{*this, "Cb5", field_at(3)};
    ui::OptionButton Opt2{*this, "Opt2", "陣列", {120, 540.0 + 420 * 4, 1260, 315}};
    ui::ComboBox Cb1{*this, "Cb1", field_at(4), ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
