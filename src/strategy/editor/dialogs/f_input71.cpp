#include "strategy/editor/dialogs/f_input71.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

F_input71::F_input71() : ParamDialog("F_input71", 3240, 2040) {
    L_title.move(240, 120, 2760, 255);
    L_title.set_caption("技術線");
    L_title.set_font_bold(true);
    C_ok.move(420, 1500, 1035, 375);
    C_cancle.move(1785, 1500, 1035, 375);
    dlg_enter_esc(Cb2);
    set_tab_order({&Cb2, &Cb1, &C_ok, &C_cancle});
}

void F_input71::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    for (const std::string& p : bar_position_entries(true)) Cb1.add_item(p);
    for (const std::string& n : custom_name_entries(d.dlg_result)) Cb1.add_item(n);
    Cb1.set_text(" ");
    for (int n = 1; n <= 9; ++n) Cb2.add_item(std::to_string(n));
    for (const std::string& v : scalar_name_entries()) Cb2.add_item(v);
    Cb2.set_text("1");
    d.dlg_result.clear();
    d.dlg_result2.clear();
}

void F_input71::dlg_ok() {
    common::DialogVars& d = common::dialog_vars();
    const auto fixed_positions = static_cast<int>(bar_position_entries(true).size());
    d.dlg_result = Cb1.text() + (Cb1.list_index() >= fixed_positions ? "#" : "");
    d.dlg_result2 = Cb2.text();
    unload();
}

}  // namespace strategy::dialogs
