#include "radar/editor/dialogs/f_input15.h"

namespace radar::dialogs {

F_input15::F_input15() : ArrayDialog("F_input15", "陣列排序", 5) {
    place_field(Label1, Cb0, 0);
    place_range(Label2, Cb2, Label3, Cb3, 1);
    place_caption(Opt1, 2, kArrayFieldLeft, 1000);
    place_caption(Opt2, 2, kArrayFieldLeft + 1200, 1000);
    place_positions_output(Chk1, Cb1, 3);
}

void F_input15::dlg_form_load() {
    fill_arrays(Cb0, 1);
    fill_numbers(Cb2, "1");
    fill_numbers(Cb3, "250");
    Opt1.set_value(true);
    reset_positions_output(Chk1, Cb1);
    dv().dlg_result.clear();
    dv().dlg_result2.clear();
    dv().dlg_extra = {};
}

void F_input15::C_ok_Click() {
    FieldChecks check;
    const std::string from = check.take(read_cell_field(Cb2.text()));
    const std::string to = check.take(read_cell_field(Cb3.text()));
    if (!check.passed()) return;
    dv().dlg_extra[1] = array_answer(Cb0.text());
    dv().dlg_result = from;
    dv().dlg_result2 = to;
    dv().dlg_extra[0] = std::string(Opt1.value() ? "D" : "A") + (Chk1.checked() ? array_answer(Cb1.text()) : "");
    unload();
}

}  // namespace radar::dialogs
