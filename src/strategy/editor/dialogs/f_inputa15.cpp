#include "strategy/editor/dialogs/f_inputa15.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

F_inputA15::F_inputA15() : ArrayRowsDialog("F_inputA15", 5) {
    style_title(Label4);
    style_captions({&Label1, &Label2, &Label6, &Opt1, &Opt2, &Chk1, &Label3});
    Chk1.on_click = [this] { Cb1.set_enabled(Chk1.checked()); };
    dlg_enter_esc(Cb0);
    set_tab_order({&Cb0, &Cb2, &Cb3, &Opt1, &Opt2, &Chk1, &Cb1, &C_ok, &C_cancle});
}

void F_inputA15::dlg_form_load() {
    fill_arrays(Cb0, 1);
    fill_arrays(Cb1, 2);
    fill_variables(Cb2, "1");
    fill_variables(Cb3, "250");
    Opt1.set_value(true);
    Chk1.set_value(1);
    Cb1.set_enabled(true);
    clear_answers(2);
}

void F_inputA15::dlg_ok() {
    FieldChecks check;
    const std::string start = check.position(Cb2);
    const std::string end = check.position(Cb3);
    if (!check.passed()) return;
    auto& d = common::dialog_vars();
    d.dlg_extra[1] = array_answer(Cb0.text());
    d.dlg_result = start;
    d.dlg_result2 = end;
    d.dlg_extra[0] = Opt1.value() ? "D" : "A";
    if (Chk1.checked()) d.dlg_extra[0] += array_answer(Cb1.text());
    unload();
}

}  // namespace strategy::dialogs
