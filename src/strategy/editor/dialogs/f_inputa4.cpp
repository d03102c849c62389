#include "strategy/editor/dialogs/f_inputa4.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

F_inputA4::F_inputA4() : ParamDialog("F_inputA4", 3360, 1440) {
    L_title.move(120, 120, 3120, 255);
    L_title.set_font_bold(true);
    C_ok.move(480, 960, 1035, 375);
    C_cancle.move(1845, 960, 1035, 375);
    dlg_enter_esc(Cb2);
    set_tab_order({&Cb2, &Cb1, &C_ok, &C_cancle});
}

void F_inputA4::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    L_title.set_caption(d.dlg_title);
    const std::string& kind = d.dlg_spec;
    const bool monthly = kind == "M";

    const auto positions = bar_position_entries(!monthly);
    for (const std::string& p : positions) Cb1.add_item(p);
    fixed_positions_ = static_cast<int>(positions.size());
    for (const std::string& name : custom_name_entries(d.dlg_result)) Cb1.add_item(name);
    Cb1.set_list_index(0);

    std::vector<std::string> types;
    std::string chosen = "日";
    if (monthly) types = {"月"}, chosen = "月";
    else if (kind == "5") types = {"5分"}, chosen = "5分";
    else types = period_entries(kind == "d" || kind == "m" ? kind : "a");
    for (const std::string& t : types) Cb2.add_item(t);
    Cb2.set_list_index(find_entry(types, chosen));

    d.dlg_result.clear();
    d.dlg_result2.clear();
}

void F_inputA4::dlg_ok() {
    common::DialogVars& d = common::dialog_vars();
    // A custom name is told by its place after the fixed positions, so a
    // name that begins like them ("Vol", "前高") still comes back with "#".
    d.dlg_result = Cb1.text() + (Cb1.list_index() >= fixed_positions_ ? "#" : "");
    d.dlg_result2 = Cb2.text();
    unload();
}

}  // namespace strategy::dialogs
