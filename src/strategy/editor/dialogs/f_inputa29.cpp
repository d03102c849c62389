#include "strategy/editor/dialogs/f_inputa29.h"

#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "strategy/program/variables.h"
#include "ui/dialogs.h"

namespace strategy::dialogs {

F_inputA29::F_inputA29() : ParamDialog("F_inputA29", 3360, 2700) {
    L_title.move(120, 960, 1000, 255);
    L_title.set_caption("初始值");
    Label2.set_font_bold(true);
    C_ok.move(480, 2220, 1035, 375);
    C_cancle.move(1845, 2220, 1035, 375);
    dlg_enter_esc(Cb1);
    set_tab_order({&Cb1, &Cb2, &Cb3, &Cb4, &C_ok, &C_cancle});
}

void F_inputA29::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    loop_vars_ = choice_entries(d.dlg_spec);
    for (const std::string& v : loop_vars_) Cb1.add_item(v);
    Cb1.set_list_index(0);

    custom_names_ = custom_name_entries(d.dlg_result);
    const char* presets[] = {"1", "10", "1"};
    ui::ComboBox* boxes[] = {&Cb2, &Cb3, &Cb4};
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < kScalarCount; ++i) boxes[k]->add_item(default_var_name(i));
        for (const std::string& name : custom_names_) boxes[k]->add_item(name);
        boxes[k]->set_text(presets[k]);
    }
    d.dlg_result.clear();
    d.dlg_result2.clear();
    d.dlg_extra[0].clear();
    d.dlg_extra[1].clear();
}

std::string F_inputA29::answered(const std::string& text) const {
    return find_entry(custom_names_, text) >= 0 ? text + "#" : text;
}

bool F_inputA29::is_loop_operand(const std::string& text) const {
    return common::is_numeric(text) || is_scalar_name(text) || find_entry(custom_names_, text) >= 0;
}

void F_inputA29::dlg_ok() {
    for (const ui::ComboBox* box : {&Cb2, &Cb3, &Cb4}) {
        if (is_loop_operand(box->text())) continue;
        ui::message_box("For迴圈的初始值、結束值及STEP必須是數字或變數!!");
        return;
    }
    common::DialogVars& d = common::dialog_vars();
    const int found = find_entry(loop_vars_, Cb1.text());
    d.dlg_result = std::to_string(99 + (found >= 0 && found < kScalarCount ? found + 1 : 1));
    d.dlg_result2 = answered(Cb2.text());
    d.dlg_extra[0] = answered(Cb3.text());
    d.dlg_extra[1] = answered(Cb4.text());
    unload();
}

}  // namespace strategy::dialogs
