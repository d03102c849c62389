#include "strategy/editor/dialogs/string_function_dialog.h"

#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "ui/dialogs.h"

namespace strategy::dialogs {

std::optional<std::string> count_answer(const std::string& text) {
    if (common::is_numeric(text)) {
        const auto n = common::to_int16(common::val(text));
        if (!n) return std::nullopt;
        return std::to_string(*n);
    }
    if (text.starts_with('V')) return text;
    return std::nullopt;
}

StringFunctionDialog::StringFunctionDialog(const std::string& name, bool third_row)
    : ParamDialog(name, 3360, third_row ? 2640 : 2160), third_row_(third_row) {
    const double client_height = third_row ? 2640 : 2160;
    L_title.move(240, 120, 2880, 255);
    L_title.set_font_bold(true);
    Label2.set_caption(third_row ? "從第" : "擷取");
    C_ok.move(480, client_height - 600, 1035, 375);
    C_cancle.move(1845, client_height - 600, 1035, 375);
    dlg_enter_esc(Cb1);
}

void StringFunctionDialog::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    strings_ = choice_entries(d.dlg_spec);
    if (strings_.size() > kStringCapacity) strings_.resize(kStringCapacity);
    for (const std::string& s : strings_) Cb1.add_item(s);
    Cb1.set_list_index(0);
    L_title.set_caption(d.dlg_title);
    for (const std::string& v : scalar_name_entries()) Cb3.add_item(v);
    Cb3.set_text("1");
    d.dlg_result.clear();
}

void StringFunctionDialog::dlg_ok() {
    const int found = find_entry(strings_, Cb1.text());
    const auto count = count_answer(Cb3.text());
    if (!count) {
        ui::message_box(kFieldErrorMessage);
        return;
    }
    const auto third = third_row_ ? third_answer() : std::optional<std::string>("");
    if (!third) return;
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = std::to_string(299 + (found < 0 ? 1 : found + 1));
    d.dlg_params[1] = *count;
    if (third_row_) d.dlg_params[2] = *third;
    unload();
}

}  // namespace strategy::dialogs
