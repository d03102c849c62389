#include "strategy/editor/dialogs/f_inputa12.h"

#include "common/dialog_protocol.h"
#include "strategy/program/variables.h"

namespace strategy::dialogs {

F_inputA12::F_inputA12() : ParamDialog("F_inputA12", 2760, 1500) {
    L_title.move(120, 180, 900, 255);
    L_title.set_caption("K線距離");
    C_ok.move(240, 1020, 1035, 375);
    C_cancle.move(1485, 1020, 1035, 375);
    dlg_enter_esc(Cb3);
}

void F_inputA12::dlg_form_load() {
    for (const char* p : {"日", "週", "月"}) Cb3.add_item(p);
    Cb3.set_list_index(0);
    for (int i = 0; i < kScalarCount; ++i) {
        Cb1.add_item(default_var_name(i));
        Cb2.add_item(default_var_name(i));
    }
    Cb1.set_list_index(0);
    Cb2.set_list_index(1);
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result.clear();
    d.dlg_result2.clear();
    d.dlg_extra[0].clear();
}

void F_inputA12::dlg_ok() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = Cb1.text();
    d.dlg_result2 = Cb2.text();
    d.dlg_extra[0] = Cb3.text();
    unload();
}

}  // namespace strategy::dialogs
