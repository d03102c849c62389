#include "strategy/editor/dialogs/f_inputa2.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

namespace {
constexpr std::size_t kCapacity = 200;
}

F_inputA2::F_inputA2() : ParamDialog("F_inputA2", 3240, 1440) {
    L_title.move(120, 120, 3000, 255);
    C_ok.move(480, 960, 1035, 375);
    C_cancle.move(1725, 960, 1035, 375);
    dlg_enter_esc(Cb1);
}

void F_inputA2::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    entries_ = variable_choices(d.dlg_spec, d.dlg_result, kCapacity);
    for (const std::string& e : entries_) Cb1.add_item(e);
    L_title.set_caption(d.dlg_title);
    Cb1.set_list_index(0);
    d.dlg_result.clear();
}

void F_inputA2::dlg_ok() {
    common::dialog_vars().dlg_result = variable_answer(entries_, Cb1.text());
    unload();
}

}  // namespace strategy::dialogs
