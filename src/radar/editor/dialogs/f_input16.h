#pragma once
// F_input16, 陣列運算 (193): an array, a range of cells, an operator and the
// operand, a number or variable (數值, Cb5) or a second array (陣列, Cb1).
// Answers: dlg_result the array, dlg_result2 the operator, dlg_extra 0 "N"
// or "A", dlg_params 1 and 2 the range, dlg_params 3 the operand (number,
// 9999901.. for Va..) or the second array. The operand field is read even
// while 陣列 is chosen; "/" by the number 0 is refused.

#include "radar/editor/dialogs/array_dialog.h"

namespace radar::dialogs {

inline constexpr const char* kDivideByZeroMessage = "除數不可為0，請檢查確認!!";

class F_input16 : public ArrayDialog {
public:
    F_input16();
    ui::Label Label1{*this, "Label1", "針對陣列"};
    ui::ComboBox Cb0{*this, "Cb0", {}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "運算區間"};
    ui::ComboBox Cb3{*this, "Cb3"};
    ui::Label Label6{*this, "Label6", "~"};
    ui::ComboBox Cb4{*this, "Cb4"};
    ui::Label Label3{*this, "Label3", "運算處理"};
    ui::ComboBox Cb2{*this, "Cb2", {}, ui::ComboStyle::dropdown_list};
    ui::OptionButton Opt1{*this, "Opt1", "數值"};
    ui::ComboBox Cb5{*this, "Cb5"};
    ui::OptionButton Opt2{*this, "Opt2", "陣列"};
    ui::ComboBox Cb1{*this, "Cb1", {}, ui::ComboStyle::dropdown_list};

    void Opt1_Click();
    void Opt2_Click();

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

}  // namespace radar::dialogs
