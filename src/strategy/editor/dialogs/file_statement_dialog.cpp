#include "strategy/editor/dialogs/file_statement_dialog.h"

#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "strategy/program/token.h"
#include "ui/dialogs.h"

namespace strategy::dialogs {

FileStatementDialog::FileStatementDialog(const std::string& name, double client_height, std::string preset)
    : ParamDialog(name, 4680, client_height), preset_(std::move(preset)) {
    L_title.move(120, 120, 4440, 255);
    L_title.set_font_bold(true);
    C_ok.move(1080, client_height - 540, 1035, 375);
    C_cancle.move(2520, client_height - 540, 1035, 375);
    dlg_enter_esc(T_path);
}

void FileStatementDialog::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    choices_ = variable_choices(d.dlg_spec, d.dlg_result, kChoiceCapacity);
    for (const std::string& c : choices_) Cb1.add_item(c);
    Cb1.set_text(preset_);
    d.dlg_result.clear();
}

bool FileStatementDialog::refused(const std::string& text) {
    const auto message = check_entry_text(text, EntryKind::text);
    if (message) ui::message_box(*message);
    return message.has_value();
}

bool check_record_number(const std::string& text, bool listed, const char* not_number, const char* negative) {
    if (listed) return true;
    if (!common::is_numeric(text)) {
        ui::message_box(not_number);
        return false;
    }
    if (common::val(text) < 0) {
        ui::message_box(negative);
        return false;
    }
    return true;
}

}  // namespace strategy::dialogs
