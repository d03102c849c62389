#include "strategy/editor/dialogs/f_input59.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

namespace {

constexpr std::size_t kCapacity = 300;

}  // namespace

F_input59::F_input59() : ParamDialog("F_input59", 3300, 1980) {
    L_title.move(240, 120, 2820, 255);
    L_title.set_caption("Debug");
    L_title.set_font_bold(true);
    C_ok.move(420, 1500, 1035, 375);
    C_cancle.move(1845, 1500, 1035, 375);
    dlg_enter_esc(Cb1);
}

void F_input59::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    choices_ = choice_entries(d.dlg_title);
    for (const std::string& n : declared_names(d.dlg_spec)) choices_.push_back(n);
    if (choices_.size() > kCapacity) choices_.resize(kCapacity);
    for (const std::string& c : choices_) Cb1.add_item(c);
    Cb1.set_text("Va");
    d.dlg_result.clear();
}

void F_input59::dlg_ok() {
    common::DialogVars& d = common::dialog_vars();
    const std::string shown = Cb1.text();
    d.dlg_params[1] = T_title.text();
    d.dlg_params[2] = find_entry(choices_, shown) >= 0 ? "&" + shown : shown;
    d.dlg_result = d.dlg_params[2];
    unload();
}

}  // namespace strategy::dialogs
