#include "radar/editor/dialogs/f_input20.h"

namespace radar::dialogs {

F_input20::F_input20() : ArrayDialog("F_input20", "陣列填值", 3) {
    place_field(Label1, Cb0, 0);
    place_field(Label3, Cb3, 1);
    place_range(Label2, Cb1, Label4, Cb2, 2);
}

void F_input20::dlg_form_load() {
    fill_arrays(Cb0, 1);
    fill_numbers(Cb1, "1");
    fill_numbers(Cb2, "250");
    fill_numbers(Cb3, "0");
    dv().dlg_result.clear();
    dv().dlg_result2.clear();
    dv().dlg_extra[0].clear();
}

void F_input20::C_ok_Click() {
    FieldChecks check;
    const std::string from = check.take(read_cell_field(Cb1.text()));
    const std::string to = check.take(read_cell_field(Cb2.text()));
    const std::string value = check.take(read_operand_field(Cb3.text()));
    if (!check.passed()) return;
    dv().dlg_result = array_answer(Cb0.text());
    dv().dlg_result2 = from;
    dv().dlg_extra[0] = to;
    dv().dlg_extra[1] = value;
    unload();
}

}  // namespace radar::dialogs
