#include "strategy/editor/dialogs/f_input61.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

F_input61::F_input61() : ParamDialog("F_input61", 3480, 1560) {
    L_title.move(240, 120, 3000, 255);
    L_title.set_caption("歷史變數");
    L_title.set_font_bold(true);
    C_ok.move(480, 1080, 1035, 375);
    C_cancle.move(1965, 1080, 1035, 375);
    dlg_enter_esc(Cb2);
}

void F_input61::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    const std::vector<std::string> names = declared_names(d.dlg_spec);
    for (const std::string& p : bar_position_entries(false)) Cb1.add_item(p);
    for (const std::string& n : names) Cb1.add_item("_" + n + "#");
    Cb1.set_text("前1");
    for (const std::string& v : scalar_name_entries()) Cb2.add_item(v);
    for (int i = 1; i <= 10; ++i) Cb2.add_item("S" + std::to_string(i) + "$");
    for (const std::string& n : names) Cb2.add_item(n + "#");
    Cb2.set_text("Va");
    d.dlg_result.clear();
    d.dlg_result2.clear();
}

void F_input61::dlg_ok() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = Cb1.text();
    d.dlg_result2 = Cb2.text();
    unload();
}

}  // namespace strategy::dialogs
