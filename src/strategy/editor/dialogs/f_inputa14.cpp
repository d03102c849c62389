#include "strategy/editor/dialogs/f_inputa14.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

F_inputA14::F_inputA14() : ArrayRowsDialog("F_inputA14", 2) {
    style_title(Label2);
    style_captions({&Label1, &Label3});
    dlg_enter_esc(Cb1);
    // The position field confirms on Enter too (Esc does nothing there).
    Cb2.on_key_press = [this](int& key_ascii) {
        if (key_ascii != 13) return;
        key_ascii = 0;
        dlg_ok();
    };
    set_tab_order({&Cb1, &Cb2, &C_ok, &C_cancle});
}

void F_inputA14::dlg_form_load() {
    fill_arrays(Cb1, 1);
    fill_variables(Cb2, "250");
    common::dialog_vars().dlg_result.clear();
}

void F_inputA14::dlg_ok() {
    FieldChecks check;
    const std::string position = check.position(Cb2);
    if (!check.passed()) return;
    std::string array = array_answer(Cb1.text());
    if (array.size() < 2) array.insert(0, "0");
    common::dialog_vars().dlg_result = array + position;
    unload();
}

}  // namespace strategy::dialogs
