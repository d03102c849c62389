#pragma once
// F_input49: the hot key of the 輸出熱鍵 statement: the frame 功能鍵 with the
// modifiers Opt1(0..3) 無, CTRL, Shift, Alt (無 chosen) and the frame 按鍵
// with the 93 keys Opt2(0..92): A..Z, a..z, 0..9, F1..F12, the arrows and
// the named keys (A chosen). Enter and Esc act on the modifiers.
//
// 確定: dlg_result = the modifier's caption ("Alt" for any but the first
// three), dlg_params(1) = the first chosen key's caption, dlg_params(2) =
// its key text ("A", "{F5}", "{PGDN}"). Loading empties dlg_result.

#include <string>

#include "strategy/editor/dialogs/param_dialog.h"

namespace strategy::dialogs {

struct HotKey {
    std::string caption;
    std::string keys;  // the key as the statement sends it
};

// The 93 keys in their order.
const std::vector<HotKey>& hot_keys();

class F_input49 : public ParamDialog {
public:
    F_input49();

    ui::Frame Frame1{*this, "Frame1", "功能鍵"};
    ui::Frame Frame2{*this, "Frame2", "按鍵"};
    ControlArray<ui::OptionButton> Opt1{"Opt1"};
    ControlArray<ui::OptionButton> Opt2{"Opt2"};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
