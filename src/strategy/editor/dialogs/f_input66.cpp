#include "strategy/editor/dialogs/f_input66.h"

#include "common/dialog_protocol.h"
#include "ui/dialogs.h"

namespace strategy::dialogs {

F_input66::F_input66() : ParamDialog("F_input66", 3720, 2340) {
    L_title.move(240, 120, 3240, 255);
    L_title.set_caption("下單設定");
    L_title.set_font_bold(true);
    C_ok.move(540, 1860, 1035, 375);
    C_cancle.move(2145, 1860, 1035, 375);
    dlg_enter_esc(Cb0);
}

void F_input66::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    for (const char* p : {"TX  台指期", "TE  電子期", "TF  金額期", "MTX 小台指期"}) Cb0.add_item(p);
    Cb0.set_text("TX  台指期");
    entries_ = variable_choices(d.dlg_spec, d.dlg_result, kCapacity - 1);
    entries_.insert(entries_.begin(), "系統");
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (i > 0) Cb1.add_item(entries_[i]);
        Cb2.add_item(entries_[i]);
    }
    Cb1.set_text("10");
    Cb2.set_text("1");
    Chk_market.set_value(1);
    Chk_type.set_value(0);
    d.dlg_result.clear();
}

void F_input66::dlg_ok() {
    if (!is_entry_or_number(entries_, Cb1.text()) || !is_entry_or_number(entries_, Cb2.text())) {
        ui::message_box("X軸必須是數字!!");
        return;
    }
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = Cb0.text();
    d.dlg_params[1] = Cb1.text();
    d.dlg_params[2] = Chk_market.checked() ? "1" : "0";
    d.dlg_params[3] = Cb2.text();
    d.dlg_params[4] = Chk_type.checked() ? "1" : "0";
    unload();
}

}  // namespace strategy::dialogs
