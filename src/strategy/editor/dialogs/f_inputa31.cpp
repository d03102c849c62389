#include "strategy/editor/dialogs/f_inputa31.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

F_inputA31::F_inputA31() : FileStatementDialog("F_inputA31", 1980, "0") {
    Label2.set_caption("寫入資料");
    set_tab_order({&T_path, &C_cancle, &Cb1, &C_ok});
}

void F_inputA31::dlg_form_load() {
    L_title.set_caption(common::dialog_vars().dlg_title);
    FileStatementDialog::dlg_form_load();
}

void F_inputA31::dlg_ok() {
    if (refused(T_path.text()) || refused(Cb1.text())) return;
    common::DialogVars& d = common::dialog_vars();
    const int found = chosen_entry();
    d.dlg_result = (found >= 0 && found < kVariableEntries ? "&" : "") + Cb1.text();
    d.dlg_result2 = T_path.text();
    unload();
}

}  // namespace strategy::dialogs
