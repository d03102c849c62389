#include "strategy/editor/dialogs/f_inputa21.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

F_inputA21::F_inputA21() : ArrayRowsDialog("F_inputA21", 6) {
    style_title(Label7);
    style_captions({&Label1, &Label2, &Label3, &Label4, &Label5, &Label6});
    dlg_enter_esc(Cb0);
    set_tab_order({&Cb0, &Cb1, &Cb2, &Cb3, &Cb4, &Cb5, &C_ok, &C_cancle});
}

void F_inputA21::dlg_form_load() {
    fill_arrays(Cb0, 1);
    fill_arrays(Cb1, 2);
    fill_variables(Cb2, "1");
    fill_variables(Cb3, "-1");
    fill_variables(Cb4, "2");
    fill_variables(Cb5, "-2");
    clear_params(4);
}

void F_inputA21::dlg_ok() {
    FieldChecks check;
    const std::string codes[] = {
        check.result_code(Cb2, kLowestFourCharacterField), check.result_code(Cb3, kLowestFourCharacterField),
        check.result_code(Cb4, kLowestFourCharacterField), check.result_code(Cb5, kLowestFourCharacterField)};
    if (!check.passed()) return;
    auto& d = common::dialog_vars();
    d.dlg_result = array_answer(Cb0.text());
    d.dlg_result2 = array_answer(Cb1.text());
    for (std::size_t i = 0; i < 4; ++i) d.dlg_params[i] = codes[i];
    unload();
}

}  // namespace strategy::dialogs
