#include "strategy/editor/dialogs/f_inputa9.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

namespace {
constexpr std::size_t kCapacity = 200;
}

F_inputA9::F_inputA9() : ParamDialog("F_inputA9", 3240, 1920) {
    L_title.move(120, 1020, 600, 255);
    L_title.set_caption("小數");
    C_ok.move(480, 1440, 1035, 375);
    C_cancle.move(1725, 1440, 1035, 375);
    dlg_enter_esc(Cb1);
    set_tab_order({&Cb1, &Cb2, &C_ok, &C_cancle});
}

void F_inputA9::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    entries_ = variable_choices(d.dlg_spec, d.dlg_result, kCapacity);
    for (const std::string& e : entries_) Cb1.add_item(e);
    Cb1.set_list_index(0);
    for (int n = 0; n <= 4; ++n) Cb2.add_item(std::to_string(n));
    Cb2.set_list_index(0);
    d.dlg_result.clear();
    d.dlg_result2.clear();
}

void F_inputA9::dlg_ok() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = variable_answer(entries_, Cb1.text());
    d.dlg_result2 = Cb2.text();
    unload();
}

}  // namespace strategy::dialogs
