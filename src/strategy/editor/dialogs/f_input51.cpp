#include "strategy/editor/dialogs/f_input51.h"

#include "common/dialog_protocol.h"
#include "ui/dialogs.h"

namespace strategy::dialogs {

F_input51::F_input51() : ParamDialog("F_input51", 3240, 2760) {
    L_title.move(240, 120, 2760, 255);
    L_title.set_font_bold(true);
    C_ok.move(420, 2220, 1035, 375);
    C_cancle.move(1785, 2220, 1035, 375);
    Chk1.on_click = [this] {
        Cb1.set_enabled(!Chk1.checked());
        Cb2.set_enabled(!Chk1.checked());
    };
    dlg_enter_esc(Cb1);
}

void F_input51::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    if (d.dlg_title == "K線序號") {
        Cb3.set_visible(false);
        Label3.set_visible(false);
    }
    entries_ = variable_choices(d.dlg_spec, d.dlg_result, kCapacity);
    for (const std::string& e : entries_) {
        Cb1.add_item(e);
        Cb2.add_item(e);
        Cb3.add_item(e);
    }
    L_title.set_caption(d.dlg_title);
    Cb1.set_text("971118");
    Cb2.set_text("1145");
    Cb3.set_text("0");
    Chk1.set_value(1);
    Cb1.set_enabled(false);
    Cb2.set_enabled(false);
    d.dlg_result.clear();
}

void F_input51::dlg_ok() {
    const auto date = entry_or_whole_number(entries_, Cb1.text());
    const auto time = date ? entry_or_whole_number(entries_, Cb2.text()) : std::nullopt;
    const auto storage = time ? entry_or_whole_number(entries_, Cb3.text()) : std::nullopt;
    if (!storage) {
        ui::message_box("資料輸入錯誤，請檢查確認!!");
        return;
    }
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = *date;
    d.dlg_params[1] = *time;
    d.dlg_params[2] = *storage;
    d.dlg_params[3] = Chk1.checked() ? "1" : "0";
    unload();
}

}  // namespace strategy::dialogs
