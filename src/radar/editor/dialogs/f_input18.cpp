#include "radar/editor/dialogs/f_input18.h"

namespace radar::dialogs {

F_input18::F_input18() : ArrayDialog("F_input18", "針對平移", 4) {
    place_field(Label1, Cb0, 0);
    place_caption(Opt1, 1, kArrayFieldLeft, 1000);
    place_caption(Opt2, 1, kArrayFieldLeft + 1200, 1000);
    place_field(Label2, Cb1, 2);
    place_field(Label3, Cb2, 3);
}

void F_input18::dlg_form_load() {
    fill_arrays(Cb0, 1);
    Opt2.set_value(true);
    fill_numbers(Cb1, "1");
    fill_numbers(Cb2, "0");
    dv().dlg_result.clear();
    dv().dlg_result2.clear();
    dv().dlg_extra[0].clear();
}

void F_input18::C_ok_Click() {
    FieldChecks check;
    const std::string distance = check.take(read_cell_field(Cb1.text()));
    const std::string fill_value = check.take(read_operand_field(Cb2.text()));
    if (!check.passed()) return;
    dv().dlg_result = array_answer(Cb0.text());
    dv().dlg_result2 = Opt2.value() ? "R" : "L";
    dv().dlg_extra[0] = distance;
    dv().dlg_extra[1] = fill_value;
    unload();
}

}  // namespace radar::dialogs
