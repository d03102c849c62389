#include "strategy/editor/dialogs/f_input52.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

F_input52::F_input52() : ArrayRowsDialog("F_input52", 3) {
    style_title(Label5);
    style_captions({&Label1, &Label2, &Label3});
    dlg_enter_esc(Cb0);
    set_tab_order({&Cb0, &Cb1, &Cb3, &C_ok, &C_cancle});
}

void F_input52::dlg_form_load() {
    fill_arrays(Cb0, 1);
    fill_variables(Cb1, "1");
    fill_variables(Cb3, "0");
    clear_answers(1);
}

void F_input52::dlg_ok() {
    FieldChecks check;
    const std::string position = check.position(Cb1);
    const std::string value = check.value(Cb3);
    if (!check.passed()) return;
    auto& d = common::dialog_vars();
    d.dlg_result = array_answer(Cb0.text());
    d.dlg_result2 = position;
    d.dlg_extra[0] = "0";
    d.dlg_extra[1] = value;
    unload();
}

}  // namespace strategy::dialogs
