#include "strategy/editor/dialogs/f_inputa40.h"

#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "ui/dialogs.h"

namespace strategy::dialogs {

F_inputA40::F_inputA40() : ParamDialog("F_inputA40", 3360, 1860) {
    L_title.move(120, 120, 3120, 255);
    L_title.set_caption("複製列");
    C_ok.move(480, 1380, 1035, 375);
    C_cancle.move(1845, 1380, 1035, 375);
    Text1.on_key_press = [this](int& key_ascii) {
        if (key_ascii != 13) return;
        key_ascii = 0;
        dlg_ok();
    };
    set_tab_order({&Text1, &Text2, &Chk_cut, &C_ok, &C_cancle});
}

void F_inputA40::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    Text1.set_text(d.dlg_spec);
    Text2.set_text(d.dlg_spec);
    d.dlg_result.clear();
    Text1.set_focus();
}

void F_inputA40::dlg_ok() {
    if (!common::is_numeric(Text1.text()) || !common::is_numeric(Text2.text())) {
        ui::message_box("行號必須是數字!!");
        return;
    }
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = Text1.text();
    d.dlg_result2 = Text2.text();
    d.dlg_extra[0] = Chk_cut.checked() ? "1" : "0";
    unload();
}

}  // namespace strategy::dialogs
