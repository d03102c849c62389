#include "strategy/editor/dialogs/f_inputa32.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

F_inputA32::F_inputA32() : FileStatementDialog("F_inputA32", 1980, "1") {
    L_title.set_caption("讀出檔案");
    Label2.set_caption("讀出第");
    set_tab_order({&T_path, &C_cancle, &Cb1, &C_ok});
}

void F_inputA32::dlg_ok() {
    if (refused(T_path.text()) ||
        !check_record_number(Cb1.text(), chosen_entry() >= 0, "讀出筆數必須是數字!!", "讀出筆數必須是正整數!!"))
        return;
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = Cb1.text();
    d.dlg_result2 = T_path.text();
    unload();
}

}  // namespace strategy::dialogs
