#include "strategy/editor/dialogs/f_input58.h"

#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "strategy/editor/dialogs/quote_items.h"
#include "ui/dialogs.h"

namespace strategy::dialogs {

F_input58::F_input58() : ParamDialog("F_input58", 3240, 2880) {
    L_title.move(240, 120, 2760, 255);
    L_title.set_caption("歷史K線行情");
    L_title.set_font_bold(true);
    C_ok.move(420, 2340, 1035, 375);
    C_cancle.move(1785, 2340, 1035, 375);
    T_tme.on_lost_focus = [this] {
        if (common::is_numeric(T_tme.text())) return;
        ui::message_box("K線時間必須是數字!!");
        T_tme.set_focus();
    };
    dlg_enter_esc(Cb2);
    set_tab_order({&Cb2, &Cb1, &C_ok, &C_cancle, &T_tme, &Cb3});
}

void F_input58::dlg_form_load() {
    for (const std::string& b : recent_bar_entries()) Cb1.add_item(b);
    Cb1.set_text(" ");
    for (const std::string& p : period_entries("a")) Cb2.add_item(p);
    Cb2.set_text("日");
    T_tme.set_text("850");
    for (const std::string& q : quote_items()) Cb3.add_item(q);
    Cb3.set_text(kDefaultQuoteItem);
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result.clear();
    d.dlg_result2.clear();
}

void F_input58::dlg_ok() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = Cb1.text();
    d.dlg_result2 = Cb2.text();
    d.dlg_extra[0] = T_tme.text();
    d.dlg_extra[1] = Cb3.text();
    unload();
}

}  // namespace strategy::dialogs
