#pragma once
// F_inputA24: 支撐壓力線: 日線 (Opt1, chosen) or 週線 (Opt2), and the lines
// 短線, 中線, 長線 (Chk1..Chk3, all ticked). Enter and Esc act in Opt1.
//
// 確定: dlg_result = "1" for 日線, "2" for 週線; dlg_params(0..2) = "1" for
// each ticked line. Loading empties dlg_result and sets dlg_params(0..2) to "0".

#include "strategy/editor/dialogs/param_dialog.h"

namespace strategy::dialogs {

class F_inputA24 : public ParamDialog {
public:
    F_inputA24();

    ui::Label Label3{*this, "Label3", "支撐壓力線", {240, 120, 2400, 255}};
    ui::OptionButton Opt1{*this, "Opt1", "日線", {360, 480, 1080, 285}};
    ui::OptionButton Opt2{*this, "Opt2", "週線", {1560, 480, 1080, 285}};
    ui::CheckBox Chk1{*this, "Chk1", "短線", {360, 900, 840, 285}};
    ui::CheckBox Chk2{*this, "Chk2", "中線", {1200, 900, 840, 285}};
    ui::CheckBox Chk3{*this, "Chk3", "長線", {2040, 900, 840, 285}};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
