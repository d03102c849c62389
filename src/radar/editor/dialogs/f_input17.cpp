#include "radar/editor/dialogs/f_input17.h"

namespace radar::dialogs {

ArrayRangeDialog::ArrayRangeDialog(const std::string& name, const std::string& heading,
                                   const std::string& range_caption)
    : ArrayDialog(name, heading, 2) {
    Label2.set_caption(range_caption);
    place_field(Label1, Cb0, 0);
    place_range(Label2, Cb1, Label3, Cb2, 1);
}

void ArrayRangeDialog::dlg_form_load() {
    fill_arrays(Cb0, 1);
    fill_numbers(Cb1, "1");
    fill_numbers(Cb2, "250");
    dv().dlg_result.clear();
    dv().dlg_result2.clear();
    dv().dlg_extra[0].clear();
}

void ArrayRangeDialog::C_ok_Click() {
    FieldChecks check;
    const std::string from = check.take(read_cell_field(Cb1.text()));
    const std::string to = check.take(read_cell_field(Cb2.text()));
    if (!check.passed()) return;
    dv().dlg_result = array_answer(Cb0.text());
    dv().dlg_result2 = from;
    dv().dlg_extra[0] = to;
    unload();
}

F_input17::F_input17() : ArrayRangeDialog("F_input17", "陣列區間加總", "加總區間") {}

}  // namespace radar::dialogs
