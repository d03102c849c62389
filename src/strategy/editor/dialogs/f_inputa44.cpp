#include "strategy/editor/dialogs/f_inputa44.h"

#include "common/dialog_protocol.h"
#include "ui/dialogs.h"

namespace strategy::dialogs {

F_inputA44::F_inputA44() : ParamDialog("F_inputA44", 3240, 3300) {
    L_title.move(240, 120, 2760, 255);
    L_title.set_caption("前?波高低點");
    L_title.set_font_bold(true);
    C_ok.move(420, 2760, 1035, 375);
    C_cancle.move(1785, 2760, 1035, 375);
    set_tab_order({&Cb1, &Cb5, &Cb2, &Cb3, &Cb4, &C_ok, &C_cancle});
}

void F_inputA44::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    for (const std::string& p : period_entries("a")) Cb5.add_item(p);
    Cb5.set_text("日");
    Cb1.add_item("高點");
    Cb1.add_item("低點");
    Cb1.set_text("高點");
    for (const char* r :
         {"1.最高價", "2,最低價", "3.距離", "4.成交量", "5.上影線", "6.下影線", "7.漲跌", "8.收盤價", "9.開盤價"})
        Cb4.add_item(r);
    Cb4.set_text("1.最高價");
    entries_ = variable_choices(d.dlg_spec, d.dlg_result, kCapacity);
    for (int n = 1; n <= 5; ++n) Cb2.add_item(std::to_string(n));
    for (int n = 3; n <= 5; ++n) Cb3.add_item(std::to_string(n));
    for (const std::string& e : entries_) {
        Cb2.add_item(e);
        Cb3.add_item(e);
    }
    Cb2.set_text("1");
    Cb3.set_text("4");
    d.dlg_result.clear();
    Cb1.set_focus();
}

void F_inputA44::dlg_ok() {
    if (!is_entry_or_number(entries_, Cb2.text())) {
        ui::message_box("前波數必須是數字!!");
        return;
    }
    if (!is_entry_or_number(entries_, Cb3.text())) {
        ui::message_box("判定參數位必須是數字!!");
        return;
    }
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = Cb1.text();
    d.dlg_params[1] = Cb2.text();
    d.dlg_params[2] = Cb3.text();
    d.dlg_params[3] = Cb4.text();
    d.dlg_params[4] = Cb5.text();
    unload();
}

}  // namespace strategy::dialogs
