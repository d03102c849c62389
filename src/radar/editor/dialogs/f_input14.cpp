#include "radar/editor/dialogs/f_input14.h"

namespace radar::dialogs {

F_input14::F_input14() : ArrayDialog("F_input14", "陣列值", 2) {
    place_array_label(Cb1, 0);
    place_field(Label2, Cb2, 1);
    enter_confirms(Cb2);
}

void F_input14::dlg_form_load() {
    fill_arrays(Cb1, 1);
    fill_numbers(Cb2, "250");
    dv().dlg_result.clear();
}

void F_input14::C_ok_Click() {
    FieldChecks check;
    const std::string cell = check.take(read_cell_field(Cb2.text()));
    if (!check.passed()) return;
    dv().dlg_result = pad_number(std::stoi(array_answer(Cb1.text())), 2) + cell;
    unload();
}

}  // namespace radar::dialogs
