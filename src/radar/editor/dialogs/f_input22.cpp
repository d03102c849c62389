#include "radar/editor/dialogs/f_input22.h"

namespace radar::dialogs {

F_input22::F_input22() : ArrayDialog("F_input22", "陣列背離", 6) {
    place_field(Label1, Cb0, 0);
    place_field(Label2, Cb1, 1);
    place_range(Label3, Cb2, Label7, Cb3, 2);
    place_field(Label4, Cb4, 3);
    place_field(Label5, Cb5, 4);
    place_field(Label6, Cb6, 5);
}

void F_input22::dlg_form_load() {
    fill_arrays(Cb0, 1);
    fill_arrays(Cb1, 2);
    fill_numbers(Cb2, "3");
    fill_numbers(Cb3, "22");
    fill_numbers(Cb4, "-1");
    fill_numbers(Cb5, "1");
    fill_numbers(Cb6, "0");
    dv().dlg_result.clear();
    dv().dlg_result2.clear();
    for (int i = 0; i < 4; ++i) dv().dlg_params[i].clear();
}

void F_input22::C_ok_Click() {
    FieldChecks check;
    const std::string least = check.take(read_signed_cell_field(Cb2.text(), kLowestFourCharacterValue));
    const std::string greatest = check.take(read_signed_cell_field(Cb3.text(), kLowestFourCharacterValue));
    const std::string highs = check.take(read_value_field(Cb4.text(), kLowestFourCharacterValue));
    const std::string lows = check.take(read_value_field(Cb5.text(), kLowestFourCharacterValue));
    const std::string none = check.take(read_value_field(Cb6.text(), kLowestFourCharacterValue));
    if (!check.passed()) return;
    dv().dlg_result = array_answer(Cb0.text());
    dv().dlg_result2 = array_answer(Cb1.text());
    dv().dlg_params[0] = least;
    dv().dlg_params[1] = greatest;
    dv().dlg_params[2] = highs;
    dv().dlg_params[3] = lows;
    dv().dlg_extra[0] = none;
    unload();
}

}  // namespace radar::dialogs
