#include "strategy/editor/dialogs/f_inputa16.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

F_inputA16::F_inputA16() : ArrayRowsDialog("F_inputA16", 5) {
    style_title(Label5);
    style_captions({&Label1, &Label2, &Label6, &Label3, &Opt1, &Opt2});
    Opt1.on_click = [this] {
        Cb5.set_enabled(true);
        Cb1.set_enabled(false);
    };
    Opt2.on_click = [this] {
        Cb5.set_enabled(false);
        Cb1.set_enabled(true);
    };
    dlg_enter_esc(Cb0);
    set_tab_order({&Cb0, &Cb3, &Cb4, &Cb2, &Cb5, &Cb1, &C_ok, &C_cancle, &Opt1, &Opt2});
}

void F_inputA16::dlg_form_load() {
    fill_arrays(Cb0, 1);
    fill_arrays(Cb1, 2);
    for (const char* op : {"+", "-", "*", "/"}) Cb2.add_item(op);
    Cb2.set_list_index(0);
    fill_variables(Cb3, "1");
    fill_variables(Cb4, "250");
    fill_variables(Cb5, "1");
    Opt1.set_value(true);
    Cb5.set_enabled(true);
    Cb1.set_enabled(false);
    clear_answers(2);
}

void F_inputA16::dlg_ok() {
    FieldChecks check;
    const std::string start = check.position(Cb3);
    const std::string end = check.position(Cb4);
    const std::string value = check.value(Cb5);  // checked even while unused
    if (!check.passed()) return;
    auto& d = common::dialog_vars();
    const bool with_array = Opt2.value();
    d.dlg_result = array_answer(Cb0.text());
    d.dlg_result2 = Cb2.text();
    d.dlg_extra[0] = with_array ? "A" : "N";
    d.dlg_params[1] = start;
    d.dlg_params[2] = end;
    d.dlg_params[3] = with_array ? array_answer(Cb1.text()) : value;
    unload();
}

}  // namespace strategy::dialogs
