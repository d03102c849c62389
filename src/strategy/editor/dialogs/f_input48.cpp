#include "strategy/editor/dialogs/f_input48.h"

namespace strategy::dialogs {

F_input48::F_input48() : StringFunctionDialog("F_input48", true) {
    set_tab_order({&Cb1, &Cb3, &Cb4, &C_ok, &C_cancle});
}

void F_input48::dlg_form_load() {
    StringFunctionDialog::dlg_form_load();
    for (const std::string& s : strings()) Cb4.add_item(s);
}

std::optional<std::string> F_input48::third_answer() {
    const std::string text = Cb4.text();
    return find_entry(strings(), text) >= 0 ? "&" + text : text;
}

}  // namespace strategy::dialogs
