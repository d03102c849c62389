#include "strategy/editor/dialogs/f_inputa22.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

F_inputA22::F_inputA22() : ArrayRowsDialog("F_inputA22", 7) {
    style_title(Label8);
    style_captions({&Label1, &Label2, &Label3, &Label4, &Label9, &Label5, &Label6, &Label7});
    dlg_enter_esc(Cb0);
    set_tab_order({&Cb0, &Cb1, &Cb7, &Cb2, &Cb3, &Cb4, &Cb5, &Cb6, &C_ok, &C_cancle});
}

void F_inputA22::dlg_form_load() {
    fill_arrays(Cb0, 1);
    fill_arrays(Cb1, 2);
    fill_variables(Cb7, "4");
    fill_variables(Cb2, "220");
    fill_variables(Cb3, "250");
    fill_variables(Cb4, "-1");
    fill_variables(Cb5, "1");
    fill_variables(Cb6, "0");
    clear_params(4);
}

void F_inputA22::dlg_ok() {
    constexpr int lowest = kLowestFourCharacterField;
    FieldChecks check;
    const std::string first = check.signed_position(Cb2, lowest);
    const std::string last = check.signed_position(Cb3, lowest);
    const std::string high = check.result_code(Cb4, lowest);
    const std::string low = check.result_code(Cb5, lowest);
    const std::string none = check.result_code(Cb6, lowest);
    const std::string level = check.result_code(Cb7, lowest);
    if (!check.passed()) return;
    auto& d = common::dialog_vars();
    d.dlg_result = array_answer(Cb0.text());
    d.dlg_result2 = array_answer(Cb1.text());
    d.dlg_params[0] = first;
    d.dlg_params[1] = last;
    d.dlg_params[2] = high;
    d.dlg_params[3] = low;
    d.dlg_params[4] = level;
    d.dlg_extra[0] = none;
    unload();
}

}  // namespace strategy::dialogs
