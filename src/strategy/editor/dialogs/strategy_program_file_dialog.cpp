#include "strategy/editor/dialogs/strategy_program_file_dialog.h"

#include <filesystem>
#include <system_error>

#include "common/dialog_protocol.h"
#include "data/db/folders.h"
#include "ui/dialogs.h"

namespace strategy::dialogs {

std::string program_name_stem(std::string_view text) { return std::string(text.substr(0, text.find_first_of(" ."))); }

bool is_plain_file_name(std::string_view name) { return name.find_first_of("\\/:*?\"<>|") == std::string_view::npos; }

bool has_oda_extension(std::string_view name) {
    if (name.size() < 4) return false;
    std::string ext(name.substr(name.size() - 4));
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == ".oda";
}

ProgramFileDialog::ProgramFileDialog(const std::string& name, double top) : ui::Form(name) {
    set_caption("檔案管理");
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(4935, 3495 + top);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Text1, &File1, &Text2, &Command1, &Command2, &C_kill})
        c->move(c->left(), c->top() + top);
    Text2.set_text("ODA (*.oda)");
    Text2.set_locked(true);
    File1.set_pattern("*.oda");
    File1.on_click = [this] { File1_Click(); };
    Command1.on_click = [this] { Command1_Click(); };
    Command2.on_click = [this] { Command2_Click(); };
    C_kill.on_click = [this] { C_kill_Click(); };
    // Esc in any control (or with none focused, Form_KeyPress) is 取消.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&File1, &Text2, &Command1, &Command2, &C_kill})
        c->on_key_press = [this](int& key_ascii) { Form_KeyPress(key_ascii); };
    Text1.on_key_press = [this](int& key_ascii) {
        Form_KeyPress(key_ascii);
        if (key_ascii != 13) return;
        key_ascii = 0;
        Command1_Click();
    };
}

void ProgramFileDialog::Form_Load() {
    center_on_screen();
    if (db::folders().is_set()) File1.set_path(db::folders().data_dir);
    Text1.set_text(common::dialog_vars().prg_dlg_path);
    Text1.set_focus();
}

void ProgramFileDialog::Form_KeyPress(int& key_ascii) {
    if (key_ascii != 27) return;
    key_ascii = 0;
    Command2_Click();
}

std::string ProgramFileDialog::data_folder_path(const std::string& file_name) {
    return (db::folders().native_data / file_name).string();
}

void ProgramFileDialog::File1_Click() { Text1.set_text(File1.file_name()); }

void ProgramFileDialog::C_kill_Click() {
    const std::string name = Text1.text();
    if (name.empty() || !is_plain_file_name(name) || !has_oda_extension(name) || !db::folders().is_set()) return;
    const std::filesystem::path file = db::folders().native_data / name;
    std::error_code ignored;
    if (std::filesystem::is_regular_file(file, ignored) &&
        ui::message_box("是否刪除 " + name + " ?", ui::Buttons::yes_no, ui::Icon::question, "注意") == ui::Button::yes)
        std::filesystem::remove(file, ignored);
    File1.refresh();
}

}  // namespace strategy::dialogs
