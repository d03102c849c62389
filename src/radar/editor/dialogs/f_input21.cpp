#include "radar/editor/dialogs/f_input21.h"

namespace radar::dialogs {

F_input21::F_input21() : ArrayDialog("F_input21", "陣列交叉", 6) {
    place_field(Label1, Cb0, 0);
    place_field(Label2, Cb1, 1);
    place_field(Label3, Cb2, 2);
    place_field(Label4, Cb3, 3);
    place_field(Label5, Cb4, 4);
    place_field(Label6, Cb5, 5);
}

void F_input21::dlg_form_load() {
    fill_arrays(Cb0, 1);
    fill_arrays(Cb1, 2);
    fill_numbers(Cb2, "1");
    fill_numbers(Cb3, "-1");
    fill_numbers(Cb4, "2");
    fill_numbers(Cb5, "-2");
    dv().dlg_result.clear();
    dv().dlg_result2.clear();
    for (int i = 0; i < 4; ++i) dv().dlg_params[i].clear();
}

void F_input21::C_ok_Click() {
    FieldChecks check;
    std::string values[4];
    const ui::ComboBox* fields[4] = {&Cb2, &Cb3, &Cb4, &Cb5};
    for (int i = 0; i < 4; ++i) values[i] = check.take(read_value_field(fields[i]->text(), kLowestFourCharacterValue));
    if (!check.passed()) return;
    dv().dlg_result = array_answer(Cb0.text());
    dv().dlg_result2 = array_answer(Cb1.text());
    for (int i = 0; i < 4; ++i) dv().dlg_params[i] = values[i];
    unload();
}

}  // namespace radar::dialogs
