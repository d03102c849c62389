#include "strategy/editor/dialogs/f_input57.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

F_input57::F_input57() : ParamDialog("F_input57", 2880, 1560) {
    L_title.move(240, 120, 2400, 255);
    L_title.set_caption("系統參數");
    L_title.set_font_bold(true);
    C_ok.move(300, 1080, 1035, 375);
    C_cancle.move(1545, 1080, 1035, 375);
    dlg_enter_esc(Cb1);
}

void F_input57::dlg_form_load() {
    for (int n = 1; n <= 6; ++n) Cb1.add_item(std::to_string(n));
    Cb1.set_text("1");
    common::dialog_vars().dlg_result.clear();
}

void F_input57::dlg_ok() {
    common::dialog_vars().dlg_result = Cb1.text();
    unload();
}

}  // namespace strategy::dialogs
