#include "strategy/editor/dialogs/f_inputa11.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

namespace {
constexpr int kTicks = 10;  // levels on each side of the flat price
}

F_inputA11::F_inputA11() : ParamDialog("F_inputA11", 2760, 1440) {
    L_title.move(120, 180, 900, 255);
    L_title.set_caption("價位");
    C_ok.move(240, 900, 1035, 375);
    C_cancle.move(1485, 900, 1035, 375);
    for (int n = kTicks; n >= 1; --n) levels_.push_back("上" + std::to_string(n) + "檔");
    levels_.emplace_back("平盤");
    for (int n = 1; n <= kTicks; ++n) levels_.push_back("下" + std::to_string(n) + "檔");
    dlg_enter_esc(Cb1);
}

void F_inputA11::dlg_form_load() {
    for (const std::string& l : levels_) Cb1.add_item(l);
    Cb1.set_list_index(kTicks);
    common::dialog_vars().dlg_result.clear();
}

void F_inputA11::dlg_ok() {
    const int found = find_entry(levels_, Cb1.text());
    if (found >= 0) common::dialog_vars().dlg_result = std::to_string(found - kTicks);
    unload();
}

}  // namespace strategy::dialogs
