#include "strategy/editor/dialogs/f_inputa20.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

ArrayRangeValueDialog::ArrayRangeValueDialog(const std::string& name, const char* range_caption,
                                             const char* value_caption, std::string value_default)
    : ArrayRowsDialog(name, 3), value_default_(std::move(value_default)) {
    Label2.set_caption(range_caption);
    Label3.set_caption(value_caption);
    style_captions({&Label1, &Label2, &Label6, &Label3});
    dlg_enter_esc(Cb0);
    set_tab_order({&Cb0, &Cb1, &Cb2, &Cb3, &C_ok, &C_cancle});
}

void ArrayRangeValueDialog::dlg_form_load() {
    fill_arrays(Cb0, 1);
    fill_variables(Cb1, "1");
    fill_variables(Cb2, "250");
    fill_variables(Cb3, value_default_);
    clear_answers(1);
}

void ArrayRangeValueDialog::dlg_ok() {
    FieldChecks check;
    const std::string start = check.position(Cb1);
    const std::string end = check.position(Cb2);
    const std::string value = check.value(Cb3);
    if (!check.passed()) return;
    auto& d = common::dialog_vars();
    d.dlg_result = array_answer(Cb0.text());
    d.dlg_result2 = start;
    d.dlg_extra[0] = end;
    d.dlg_extra[1] = value;
    unload();
}

F_inputA20::F_inputA20() : ArrayRangeValueDialog("F_inputA20", "填入區間", "填入數值", "0") { style_title(Label5); }

}  // namespace strategy::dialogs
