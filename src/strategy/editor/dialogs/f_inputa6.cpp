#include "strategy/editor/dialogs/f_inputa6.h"

#include "common/dialog_protocol.h"
#include "strategy/program/variables.h"

namespace strategy::dialogs {

F_inputA6::F_inputA6() : ParamDialog("F_inputA6", 2760, 1560) {
    L_title.move(120, 600, 900, 255);
    L_title.set_caption("天數");
    C_ok.move(240, 1080, 1035, 375);
    C_cancle.move(1485, 1080, 1035, 375);
    dlg_enter_esc(Cb1);
    set_tab_order({&Cb1, &Cb2, &C_ok, &C_cancle});
}

void F_inputA6::dlg_form_load() {
    Cb1.add_item("外資");
    Cb1.add_item("投信");
    Cb1.set_list_index(0);
    for (int i = 0; i < kScalarCount; ++i) Cb2.add_item(default_var_name(i));
    Cb2.set_text("10");
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result.clear();
    d.dlg_result2.clear();
}

void F_inputA6::dlg_ok() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = Cb1.text();
    d.dlg_result2 = Cb2.text();
    unload();
}

}  // namespace strategy::dialogs
