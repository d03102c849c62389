#pragma once
// F_inputA30: which part of the current date and time a value takes. Twelve
// option buttons Opt_tme(0..11) in two columns of six: 西元年4碼, 西元年2碼,
// 民國年, 季, 月, 星期 on the left, 日, 時, 分, 秒, 太陽週, 太陽日 on the
// right; 分 (index 8) is chosen and has the focus when the dialog opens.
//
// 確定 (also Enter on an option): dlg_result = the chosen index as two digits
// and its caption ("08分"). 取消, the small "X" button (C_x) and Esc on an
// option leave dlg_result empty (loading empties it). No input is read.

#include <memory>
#include <vector>

#include "strategy/editor/dialogs/param_dialog.h"

namespace strategy::dialogs {

class F_inputA30 : public ParamDialog {
public:
    static constexpr int kOptions = 12;
    static constexpr int kPreset = 8;  // 分

    F_inputA30();

    ControlArray<ui::OptionButton> Opt_tme{"Opt_tme"};
    ui::CommandButton C_x{*this, "C_x", "X", {3000, 0, 360, 255}};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
