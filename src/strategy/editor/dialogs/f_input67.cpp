#include "strategy/editor/dialogs/f_input67.h"

#include "common/dialog_protocol.h"
#include "strategy/editor/dialogs/quote_items.h"

namespace strategy::dialogs {

F_input67::F_input67() : ParamDialog("F_input67", 3240, 2040) {
    L_title.move(240, 120, 2760, 255);
    L_title.set_caption("日行情");
    L_title.set_font_bold(true);
    C_ok.move(420, 1500, 1035, 375);
    C_cancle.move(1785, 1500, 1035, 375);
    dlg_enter_esc(Cb1);
}

void F_input67::dlg_form_load() {
    for (const std::string& b : recent_bar_entries()) Cb1.add_item(b);
    Cb1.set_text(" ");
    for (const std::string& q : quote_items()) Cb3.add_item(q);
    Cb3.set_text(kDefaultQuoteItem);
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result.clear();
    d.dlg_result2.clear();
}

void F_input67::dlg_ok() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = Cb1.text();
    d.dlg_result2 = Cb3.text();
    unload();
}

}  // namespace strategy::dialogs
