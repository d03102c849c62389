#include "strategy/editor/dialogs/f_inputa18.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

F_inputA18::F_inputA18() : ArrayRowsDialog("F_inputA18", 4) {
    style_title(Label4);
    style_captions({&Label1, &Opt1, &Opt2, &Label2, &Label3});
    dlg_enter_esc(Cb0);
    set_tab_order({&Cb0, &Opt1, &Opt2, &Cb1, &Cb2, &C_ok, &C_cancle});
}

void F_inputA18::dlg_form_load() {
    fill_arrays(Cb0, 1);
    fill_variables(Cb1, "1");
    fill_variables(Cb2, "0");
    Opt2.set_value(true);
    clear_answers(2);
}

void F_inputA18::dlg_ok() {
    FieldChecks check;
    const std::string distance = check.position(Cb1);
    const std::string fill = check.value(Cb2);
    if (!check.passed()) return;
    auto& d = common::dialog_vars();
    d.dlg_result = array_answer(Cb0.text());
    d.dlg_result2 = Opt2.value() ? "R" : "L";
    d.dlg_extra[0] = distance;
    d.dlg_extra[1] = fill;
    unload();
}

}  // namespace strategy::dialogs
