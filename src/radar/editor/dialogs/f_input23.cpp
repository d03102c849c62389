#include "radar/editor/dialogs/f_input23.h"

namespace radar::dialogs {

F_input23::F_input23() : ArrayDialog("F_input23", "陣列高低點", 5) {
    place_field(Label1, Cb0, 0);
    place_range(Label2, Cb2, Label4, Cb3, 1);
    place_field(Label3, Cb4, 2);
    place_positions_output(Chk1, Cb1, 3);
}

void F_input23::dlg_form_load() {
    fill_arrays(Cb0, 1);
    fill_numbers(Cb2, "1");
    fill_numbers(Cb3, "250");
    fill_numbers(Cb4, "4");
    reset_positions_output(Chk1, Cb1);
    dv().dlg_result.clear();
    dv().dlg_result2.clear();
    for (int i = 0; i < 3; ++i) dv().dlg_params[i].clear();
}

void F_input23::C_ok_Click() {
    FieldChecks check;
    const std::string from = check.take(read_signed_cell_field(Cb2.text(), 0));
    const std::string to = check.take(read_signed_cell_field(Cb3.text(), 0));
    const std::string level = check.take(read_signed_cell_field(Cb4.text(), 0));
    if (!check.passed()) return;
    dv().dlg_result = array_answer(Cb0.text());
    dv().dlg_result2 = Chk1.checked() ? array_answer(Cb1.text()) : "";
    dv().dlg_params[0] = from;
    dv().dlg_params[1] = to;
    dv().dlg_params[2] = level;
    unload();
}

}  // namespace radar::dialogs
