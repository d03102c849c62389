#pragma once
// F_input45: 設定系統指標: the indicator row (Cb1: "1".."3", "1"), the
// indicator (Cb2: "0.成交量" .. "12.CCI", "1.KD") and up to three parameter
// rows L_par(i)/T_par(i). Choosing an indicator shows its rows with their
// names and writes their defaults; a hidden row keeps its text. Enter and
// Esc act in Cb1; nothing is checked.
//
// 確定: dlg_result = dlg_params(1) = the row, dlg_params(2) = the choice
// ("2.MACD"), dlg_params(3..5) = the three parameter texts, hidden rows
// included. Loading empties dlg_result.

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_input45 : public ParamDialog {
public:
    static constexpr int kRows = 3;

    F_input45();

    ui::Label Label1{*this, "Label1", "技術指標列號", {240, 600, 1320, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {1620, 540, 840, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label4{*this, "Label4", "技術指標名稱", {240, 1020, 1320, 255}};
    ui::ComboBox Cb2{*this, "Cb2", {1620, 960, 1560, 300}, ui::ComboStyle::dropdown_list};
    ControlArray<ui::Label> L_par{"L_par"};
    ControlArray<ui::TextBox> T_par{"T_par"};

    // Shows the rows of the chosen indicator (Cb2's click).
    void Cb2_Click();

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
