#include "strategy/editor/dialogs/f_inputa28.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

F_inputA28::F_inputA28() : ParamDialog("F_inputA28", 4440, 2760) {
    L_title.set_visible(false);
    Label1.set_font_bold(true);
    C_ok.move(900, 2220, 1035, 375);
    C_cancle.move(2505, 2220, 1035, 375);
    dlg_enter_esc(Cb2);
    set_tab_order({&Cb2, &Cb1, &Cb3, &Opt1, &Opt2, &C_ok, &C_cancle});
}

void F_inputA28::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    Opt1.set_value(true);
    for (const std::string& p : bar_position_entries(true)) Cb1.add_item(p);
    Cb1.set_text(" ");
    for (const std::string& p : period_entries("a")) Cb2.add_item(p);
    Cb2.set_text("日");
    for (const std::string& v : scalar_name_entries()) Cb3.add_item(v);
    Cb3.set_text("14");
    names_ = custom_name_entries(d.dlg_result);
    if (names_.size() > kNameCapacity) names_.resize(kNameCapacity);
    for (const std::string& n : names_) {
        Cb1.add_item(n);
        Cb3.add_item(n);
    }
    d.dlg_result.clear();
    d.dlg_result2.clear();
}

std::string F_inputA28::marked(const std::string& text) const {
    return find_entry(names_, text) >= 0 ? text + "#" : text;
}

void F_inputA28::dlg_ok() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = marked(Cb1.text());
    d.dlg_result2 = Cb2.text();
    d.dlg_params[0] = Opt1.value() ? "1" : "2";
    d.dlg_params[1] = marked(Cb3.text());
    unload();
}

}  // namespace strategy::dialogs
