#pragma once
// F_inputA13: ranking stocks by a condition over a range of K-lines (區間條件
// 排序). Rows: 日期 Cb1 日 (the bar position: " ", "前1".."前9", "Va".."Vz");
// 項目 Cb2 (17 data items, 進出貨量 chosen); K線數 Cb_par(0) ("40"); 條件
// Cb_par(3) (an operator, ">=") and Cb_par(1) ("0"); And/Or (Opt(0), Opt(1),
// And chosen); a second condition Cb_par(4) (">=") and Cb_par(2) (" ", no
// second condition); 排序 遞減/遞增 (Opt(2), Opt(3), 遞減 chosen); 取前 T_num
// 位 ("5"). The value boxes take typed text and list "Va".."Vz" (Cb_par(2)
// also " "). The dialog opens with the focus on 確定.
//
// 確定 (no checks; the opener judges): dlg_result = Cb1's text, dlg_result2 =
// Cb2's text, dlg_params[0] = Cb_par(0)'s text, dlg_params[1] and [2] = the
// operator's code (">=" 1, ">" 2, "=" 3, "<=" 4, "<" 5, "<>" 6) followed by
// the value, dlg_params[3] = "0" And / "1" Or, then "0" 遞減 / "1" 遞增, then
// T_num's text when it is a number, else "5". Loading empties dlg_result and
// dlg_result2; 取消 also empties dlg_params[0..3].

#include <memory>
#include <vector>

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_inputA13 : public ParamDialog {
public:
    F_inputA13();

    ui::Label Label1{*this, "Label1", "日期", {120, 540, 900, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {1080, 480, 1500, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "項目", {120, 960, 900, 255}};
    ui::ComboBox Cb2{*this, "Cb2", {1080, 900, 1800, 300}, ui::ComboStyle::dropdown_list};
    ui::Frame Frame1{*this, "Frame1", "", {1080, 2100, 2400, 375}};
    ui::Frame Frame2{*this, "Frame2", "", {1080, 3000, 2400, 375}};
    ui::TextBox T_num{*this, "T_num", {1080, 3480, 600, 300}};
    ControlArray<ui::Label> L_name{"L_name"};
    ControlArray<ui::ComboBox> Cb_par{"Cb_par"};
    ControlArray<ui::OptionButton> Opt{"Opt"};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
    void dlg_cancel() override;
};

// The code of a comparison operator (">=" "1" ... "<>" "6"), "" for others.
std::string operator_code(const std::string& op);

}  // namespace strategy::dialogs
