#include "radar/editor/dialogs/radar_program_file_dialog.h"

#include <filesystem>
#include <system_error>

#include "app/f_save_stock.h"
#include "app/file_choosers.h"
#include "common/dialog_protocol.h"
#include "data/db/folders.h"
#include "platform/paths.h"
#include "ui/dialogs.h"

namespace radar::dialogs {

namespace {

bool ask_yes(const std::string& question) {
    return ui::message_box(question, ui::Buttons::yes_no, ui::Icon::question, "注意") == ui::Button::yes;
}

}  // namespace

ProgramFileDialog::ProgramFileDialog(const std::string& name, const Kind& kind) : ui::Form(name), kind_(kind) {
    set_caption(kind.caption);
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(4320, 3495);
    Command1.set_back_color(ui::colors::light_green);
    Command2.set_back_color(ui::colors::lavender);
    C_kill.set_back_color(ui::colors::light_red);
    Text2.set_text(kind.filter_text);
    Text2.set_locked(true);
    File1.set_pattern(kind.pattern);
    File1.on_click = [this] { File1_Click(); };
    Text1.on_key_press = [this](int& key_ascii) { Text1_KeyPress(key_ascii); };
    Command1.on_click = [this] { Command1_Click(); };
    Command2.on_click = [this] { Command2_Click(); };
    C_kill.on_click = [this] { C_kill_Click(); };
}

std::string ProgramFileDialog::extension() const { return std::string(kind_.pattern).substr(1); }

void ProgramFileDialog::Form_Load() {
    center_on_screen();
    File1.set_path(db::folders().data_dir);
    if (kind_.program) Text1.set_text(common::dialog_vars().prg_dlg_path);
    Text1.set_focus();
}

void ProgramFileDialog::File1_Click() {
    const std::string name = File1.file_name();
    if (!name.empty()) Text1.set_text(name);
}

void ProgramFileDialog::Text1_KeyPress(int& key_ascii) {
    if (key_ascii != 13) return;
    key_ascii = 0;
    Command1_Click();
}

void ProgramFileDialog::Command1_Click() {
    const auto checked = app::checked_list_name(Text1, false);
    if (!checked) return;
    const std::string& name = *checked;
    common::DialogVars& d = common::dialog_vars();
    const std::string path = File1.path() + "\\" + name + extension();
    if (kind_.program) d.prg_dlg_name = name + extension();
    const bool save =
        kind_.overwrite == Overwrite::always || (kind_.overwrite == Overwrite::by_mode && d.prg_dlg_mode == 0);
    if (save && platform::file_exists(path) && !ask_yes("檔案已存在，是否覆蓋?")) {
        Text1.set_focus();
        return;
    }
    d.prg_dlg_path = path;
    unload();
}

void ProgramFileDialog::Command2_Click() { unload(); }

void ProgramFileDialog::C_kill_Click() {
    const std::string name = Text1.text();
    bool listed = false;
    for (int i = 0; i < File1.list_count() && !listed; ++i) listed = File1.list(i) == name;
    if (name.empty() || !listed || !app::list_name_problem(name).empty()) {
        Text1.set_focus();
        return;
    }
    if (!ask_yes("是否刪除檔案 " + name + " ?")) return;
    std::error_code ec;
    const auto file = platform::try_native_path(File1.path() + "\\" + name);
    if (!file || !std::filesystem::remove(*file, ec))
        ui::message_box("檔案無法刪除!!" + (ec ? "\n" + ec.message() : std::string()), ui::Buttons::ok,
                        ui::Icon::exclamation, "錯誤");
    File1.refresh();
}

}  // namespace radar::dialogs
