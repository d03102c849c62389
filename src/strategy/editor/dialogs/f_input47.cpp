#include "strategy/editor/dialogs/f_input47.h"

#include "ui/dialogs.h"

namespace strategy::dialogs {

F_input47::F_input47() : StringFunctionDialog("F_input47", true) {
    set_tab_order({&Cb1, &Cb3, &Cb4, &C_ok, &C_cancle});
}

void F_input47::dlg_form_load() {
    StringFunctionDialog::dlg_form_load();
    for (const std::string& v : scalar_name_entries()) Cb4.add_item(v);
    Cb4.set_text("1");
}

std::optional<std::string> F_input47::third_answer() {
    auto count = count_answer(Cb4.text());
    if (!count) {
        ui::message_box(kFieldErrorMessage);
        return std::nullopt;
    }
    return count;
}

}  // namespace strategy::dialogs
