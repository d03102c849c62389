#include "strategy/editor/dialogs/f_input49.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

namespace {

constexpr const char* kModifiers[] = {"無", "CTRL", "Shift", "Alt"};
constexpr int kKeyRows = 12;
constexpr double kKeyWidth = 1620;
constexpr double kRowHeight = 300;

std::vector<HotKey> make_hot_keys() {
    std::vector<HotKey> keys;
    for (char c = 'A'; c <= 'Z'; ++c) keys.push_back({std::string(1, c), std::string(1, c)});
    for (char c = 'a'; c <= 'z'; ++c) keys.push_back({std::string(1, c), std::string(1, c)});
    for (char c = '0'; c <= '9'; ++c) keys.push_back({std::string(1, c), std::string(1, c)});
    for (int f = 1; f <= 12; ++f) keys.push_back({"F" + std::to_string(f), "{F" + std::to_string(f) + "}"});
    const HotKey named[] = {
        {"↑", "{UP}"},
        {"↓", "{DOWN}"},
        {"←", "{LEFT}"},
        {"→", "{RIGHT}"},
        {"TAB", "{TAB}"},
        {"ESC", "{ESC}"},
        {"HOME", "{HOME}"},
        {"END", "{END}"},
        {"ENTER", "{ENTER}"},
        {"DEL", "{DEL}"},
        {"INS", "{INS}"},
        {"PAGE UP", "{PGUP}"},
        {"PAGE DOWN", "{PGDN}"},
        {"BACKSPACE", "{BACKSPACE}"},
        {"PRINT SCREEN", "{PRTSC}"},
        {"SCROLL LOCK", "{SCROLLLOCK}"},
        {"BREAK", "{BREAK}"},
        {"CAPS LOCK", "{CAPSLOCK}"},
        {"NUM LOCK", "{NUMLOCK}"},
    };
    keys.insert(keys.end(), std::begin(named), std::end(named));
    return keys;
}

}  // namespace

const std::vector<HotKey>& hot_keys() {
    static const std::vector<HotKey> keys = make_hot_keys();
    return keys;
}

F_input49::F_input49() : ParamDialog("F_input49", 15120, 5040) {
    L_title.move(240, 120, 3000, 255);
    L_title.set_caption("輸出熱鍵");
    L_title.set_font_bold(true);
    Frame1.move(240, 480, 1320, 1680);
    for (int i = 0; i < 4; ++i) Opt1.add(Frame1, kModifiers[i], ui::Rect{120, 300 + 315.0 * i, 1080, 285});
    const int columns = (static_cast<int>(hot_keys().size()) + kKeyRows - 1) / kKeyRows;
    Frame2.move(1680, 480, 120 + columns * kKeyWidth + 120, 300 + kKeyRows * kRowHeight + 120);
    for (int i = 0; i < static_cast<int>(hot_keys().size()); ++i)
        Opt2.add(Frame2, hot_keys()[static_cast<std::size_t>(i)].caption,
                 ui::Rect{120 + (i / kKeyRows) * kKeyWidth, 300 + (i % kKeyRows) * kRowHeight, kKeyWidth - 60, 285});
    for (int i = 0; i < Opt1.size(); ++i) dlg_enter_esc(Opt1(i));
    C_ok.move(240, 4440, 1035, 375);
    C_cancle.move(1485, 4440, 1035, 375);
}

void F_input49::dlg_form_load() {
    Opt1(0).set_value(true);
    Opt2(0).set_value(true);
    common::dialog_vars().dlg_result.clear();
}

void F_input49::dlg_ok() {
    common::DialogVars& d = common::dialog_vars();
    int modifier = 3;
    for (int i = 0; i < 3; ++i)
        if (Opt1(i).value()) modifier = i;
    d.dlg_result = kModifiers[modifier];
    for (int i = 0; i < Opt2.size(); ++i) {
        if (!Opt2(i).value()) continue;
        d.dlg_params[1] = hot_keys()[static_cast<std::size_t>(i)].caption;
        d.dlg_params[2] = hot_keys()[static_cast<std::size_t>(i)].keys;
        break;
    }
    unload();
}

}  // namespace strategy::dialogs
