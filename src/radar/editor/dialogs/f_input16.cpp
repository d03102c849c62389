#include "radar/editor/dialogs/f_input16.h"

#include "common/numbers.h"

namespace radar::dialogs {

F_input16::F_input16() : ArrayDialog("F_input16", "陣列運算", 5) {
    place_field(Label1, Cb0, 0);
    place_range(Label2, Cb3, Label6, Cb4, 1);
    place_field(Label3, Cb2, 2);
    place_caption(Opt1, 3);
    Cb5.move(kArrayFieldLeft, row_top(3), kArrayFieldWidth, kRowHeight);
    place_caption(Opt2, 4);
    Cb1.move(kArrayFieldLeft, row_top(4), kArrayFieldWidth, kRowHeight);
    Opt1.on_click = [this] { Opt1_Click(); };
    Opt2.on_click = [this] { Opt2_Click(); };
}

void F_input16::dlg_form_load() {
    fill_arrays(Cb0, 1);
    fill_numbers(Cb3, "1");
    fill_numbers(Cb4, "250");
    fill(Cb2, {"+", "-", "*", "/"}, "+");
    fill_numbers(Cb5, "1");
    fill_arrays(Cb1, 2);
    Opt1.set_value(true);
    Opt1_Click();
    dv().dlg_result.clear();
    dv().dlg_result2.clear();
    dv().dlg_extra = {};
}

void F_input16::Opt1_Click() {
    Cb5.set_enabled(true);
    Cb1.set_enabled(false);
}

void F_input16::Opt2_Click() {
    Cb5.set_enabled(false);
    Cb1.set_enabled(true);
}

void F_input16::C_ok_Click() {
    FieldChecks check;
    const std::string from = check.take(read_cell_field(Cb3.text()));
    const std::string to = check.take(read_cell_field(Cb4.text()));
    const std::string operand = check.take(read_operand_field(Cb5.text()));
    if (!check.passed()) return;
    const bool with_array = Opt2.value();
    if (!with_array && Cb2.text() == "/" && common::val(operand) == 0) return refuse(kDivideByZeroMessage);
    dv().dlg_result = array_answer(Cb0.text());
    dv().dlg_result2 = Cb2.text();
    dv().dlg_extra[0] = with_array ? "A" : "N";
    dv().dlg_params[1] = from;
    dv().dlg_params[2] = to;
    dv().dlg_params[3] = with_array ? array_answer(Cb1.text()) : operand;
    unload();
}

}  // namespace radar::dialogs
