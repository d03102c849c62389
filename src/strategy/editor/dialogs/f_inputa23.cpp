#include "strategy/editor/dialogs/f_inputa23.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

F_inputA23::F_inputA23() : ArrayRowsDialog("F_inputA23", 5) {
    style_title(Label5);
    L_title.set_visible(true);
    L_title.set_caption("陣列");
    L_title.move(caption_at(4));
    style_captions({&Label1, &Label2, &Label6, &Label3, &Chk1, &L_title});
    Chk1.on_click = [this] { Cb1.set_enabled(Chk1.checked()); };
    dlg_enter_esc(Cb0);
    set_tab_order({&Cb0, &Cb2, &Cb3, &Cb4, &Chk1, &Cb1, &C_ok, &C_cancle});
}

void F_inputA23::dlg_form_load() {
    fill_arrays(Cb0, 1);
    fill_arrays(Cb1, 2);
    fill_variables(Cb2, "1");
    fill_variables(Cb3, "250");
    fill_variables(Cb4, "4");
    Chk1.set_value(1);
    Cb1.set_enabled(true);
    clear_params(3);
}

void F_inputA23::dlg_ok() {
    FieldChecks check;
    const std::string first = check.signed_position(Cb2, kLowestThreeCharacterField);
    const std::string last = check.signed_position(Cb3, kLowestThreeCharacterField);
    const std::string level = check.signed_position(Cb4, kLowestThreeCharacterField);
    if (!check.passed()) return;
    auto& d = common::dialog_vars();
    d.dlg_result = array_answer(Cb0.text());
    d.dlg_result2 = Chk1.checked() ? array_answer(Cb1.text()) : std::string();
    d.dlg_params[0] = first;
    d.dlg_params[1] = last;
    d.dlg_params[2] = level;
    unload();
}

}  // namespace strategy::dialogs
