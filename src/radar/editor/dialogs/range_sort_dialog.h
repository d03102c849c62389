#pragma once
// F_input13, the range condition sort dialog: a date, an item, a number of
// bars, one or two comparisons joined by And or Or, the order and how many
// places to keep. Nothing is checked; a place count that is not a number
// answers 5. Answers:
//   dlg_result   the date entry (" ", "前1".."前9", "Va".."Vl")
//   dlg_result2  the item name
//   dlg_params 0 the bar count as typed or chosen
//   dlg_params 1 the first operator's digit (">=" 1, ">" 2, "=" 3, "<=" 4,
//                "<" 5, "<>" 6) and value; 2 the same for the second
//                comparison (a value of one blank: none)
//   dlg_params 3 "0" And / "1" Or, "0" 遞減 / "1" 遞增, the place count
// 取消 empties all six.

#include <array>
#include <memory>

#include "radar/editor/dialogs/radar_dialog.h"

namespace radar::dialogs {

class F_input13 : public RadarDialog {
public:
    F_input13();
    ui::Label Label1{*this, "Label1", "日期"};
    ui::ComboBox Cb1{*this, "Cb1", {}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "項目"};
    ui::ComboBox Cb2{*this, "Cb2", {}, ui::ComboStyle::dropdown_list};
    // 0 bar count, 1 and 2 the comparison values, 3 and 4 their operators.
    std::array<std::unique_ptr<ui::ComboBox>, 5> Cb_par;
    // "K線數", "條件", "排序", "取前", "位", "日".
    std::array<std::unique_ptr<ui::Label>, 6> L_name;
    ui::Frame Frame1{*this, "Frame1"};
    ui::Frame Frame2{*this, "Frame2"};
    // 0 And, 1 Or (in Frame1); 2 遞減, 3 遞增 (in Frame2).
    std::array<std::unique_ptr<ui::OptionButton>, 4> Opt;
    ui::TextBox T_num{*this, "T_num"};

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
    void C_cancle_Click() override;
};

}  // namespace radar::dialogs
