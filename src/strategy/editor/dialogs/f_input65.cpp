#include "strategy/editor/dialogs/f_input65.h"

#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "strategy/editor/phone_number.h"
#include "ui/dialogs.h"

namespace strategy::dialogs {

F_input65::F_input65() : ParamDialog("F_input65", 5880, 2880) {
    Label2.set_font_bold(true);
    L_title.move(240, 1500, 1300, 255);
    L_title.set_caption("簡訊內容");
    C_ok.move(1200, 2340, 1035, 375);
    C_cancle.move(3480, 2340, 1035, 375);
    dlg_enter_esc(T_mobil);
    T_mobil.on_lost_focus = [this] {
        if (common::is_numeric(T_mobil.text())) return;
        ui::message_box("手機號碼必須是數字!!");
        T_mobil.set_focus();
    };
}

void F_input65::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    T_mobil.set_text("0");
    for (int i = 1; i <= 10; ++i) Cb1.add_item("S" + std::to_string(i) + "$");
    Cb1.set_text("Hello");
    Cb2.add_item("單次");
    Cb2.add_item("不限");
    Cb2.set_list_index(0);
    d.dlg_result.clear();
    d.dlg_result2.clear();
}

void F_input65::dlg_ok() {
    const std::string phone = T_mobil.text();
    if (Cb1.text().empty()) {
        ui::message_box("簡訊內容不可空白!!");
        Cb1.set_focus();
        return;
    }
    if (common::char_count(phone) < static_cast<std::size_t>(kMinPhoneChars)) {
        ui::message_box("手機號碼不正確!!");
        T_mobil.set_focus();
        return;
    }
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = phone;
    d.dlg_result2 = Cb1.text();
    d.dlg_extra[0] = Cb2.text();
    unload();
}

}  // namespace strategy::dialogs
