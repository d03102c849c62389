#include "strategy/editor/dialogs/f_input44.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

F_input44::F_input44() : ParamDialog("F_input44", 4800, 1980) {
    L_title.move(240, 120, 3000, 255);
    L_title.set_caption("自訂技術指標");
    L_title.set_font_bold(true);
    C_ok.move(1080, 1440, 1035, 375);
    C_cancle.move(2685, 1440, 1035, 375);
    dlg_enter_esc(Cb1);
    set_tab_order({&Cb1, &Text1, &C_ok, &C_cancle});
}

void F_input44::dlg_form_load() {
    for (const char* row : {"1", "2", "3"}) Cb1.add_item(row);
    Cb1.set_list_index(0);
    common::dialog_vars().dlg_result.clear();
}

void F_input44::dlg_ok() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = Cb1.text();
    d.dlg_params[1] = Cb1.text();
    d.dlg_params[2] = Text1.text();
    unload();
}

}  // namespace strategy::dialogs
