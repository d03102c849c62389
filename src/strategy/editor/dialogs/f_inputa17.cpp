#include "strategy/editor/dialogs/f_inputa17.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

ArrayRangeDialog::ArrayRangeDialog(const std::string& name, const char* title, const char* range_caption)
    : ArrayRowsDialog(name, 2) {
    Label4.set_caption(title);
    Label2.set_caption(range_caption);
    style_title(Label4);
    style_captions({&Label1, &Label2, &Label6});
    dlg_enter_esc(Cb0);
    set_tab_order({&Cb0, &Cb1, &Cb2, &C_ok, &C_cancle});
}

void ArrayRangeDialog::dlg_form_load() {
    fill_arrays(Cb0, 1);
    fill_variables(Cb1, "1");
    fill_variables(Cb2, "250");
    clear_answers(1);
}

void ArrayRangeDialog::dlg_ok() {
    FieldChecks check;
    const std::string start = check.position(Cb1);
    const std::string end = check.position(Cb2);
    if (!check.passed()) return;
    auto& d = common::dialog_vars();
    d.dlg_result = array_answer(Cb0.text());
    d.dlg_result2 = start;
    d.dlg_extra[0] = end;
    unload();
}

F_inputA17::F_inputA17() : ArrayRangeDialog("F_inputA17", "陣列區間加總", "加總區間") {}

}  // namespace strategy::dialogs
