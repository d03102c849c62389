#include "strategy/editor/dialogs/f_inputa24.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

F_inputA24::F_inputA24() : ParamDialog("F_inputA24", 3120, 1920) {
    L_title.set_visible(false);
    Label3.set_font_bold(true);
    C_ok.move(360, 1380, 1035, 375);
    C_cancle.move(1725, 1380, 1035, 375);
    dlg_enter_esc(Opt1);
    set_tab_order({&Opt1, &Opt2, &Chk1, &Chk2, &Chk3, &C_ok, &C_cancle});
}

void F_inputA24::dlg_form_load() {
    Opt1.set_value(true);
    for (ui::CheckBox* c : {&Chk1, &Chk2, &Chk3}) c->set_value(1);
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result.clear();
    for (int i = 0; i < 3; ++i) d.dlg_params[static_cast<std::size_t>(i)] = "0";
}

void F_inputA24::dlg_ok() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = Opt1.value() ? "1" : "2";
    d.dlg_params[0] = Chk1.checked() ? "1" : "0";
    d.dlg_params[1] = Chk2.checked() ? "1" : "0";
    d.dlg_params[2] = Chk3.checked() ? "1" : "0";
    unload();
}

}  // namespace strategy::dialogs
