#pragma once
// F_inputA11: the price level of the trade-concentration index (成交集中
// 指數). Cb1 (choose only) offers the 21 levels "上10檔".."上1檔", "平盤",
// "下1檔".."下10檔", 平盤 chosen; L_title is the fixed "價位".
//
// 確定: dlg_result = the level's place in that list minus 10 as a signed
// whole number ("上10檔" "-10", "平盤" "0", "下10檔" "10"). Loading empties
// it; 取消 answers nothing. Enter and Esc act in Cb1.

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_inputA11 : public ParamDialog {
public:
    F_inputA11();

    ui::ComboBox Cb1{*this, "Cb1", {1080, 120, 1500, 300}, ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;

private:
    std::vector<std::string> levels_;
};

}  // namespace strategy::dialogs
