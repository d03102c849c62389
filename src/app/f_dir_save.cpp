#include "app/f_dir_save.h"

#include <filesystem>

#include "app/file_choosers.h"
#include "common/dialog_protocol.h"
#include "common/strings.h"
#include "data/db/folders.h"
#include "platform/paths.h"
#include "ui/dialogs.h"

namespace app {

namespace {

bool readable_folder(const std::string& win_path) {
    std::optional<std::filesystem::path> p = platform::try_native_path(win_path);
    std::error_code ec;
    if (!p || !std::filesystem::is_directory(*p, ec)) return false;
    std::filesystem::directory_iterator it(*p, ec);
    return !ec;
}

}  // namespace

F_dir_save::F_dir_save() : ui::Form("F_dir_save") {
    set_caption("選擇檔案");
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(5895, 4095);
    Text2.set_text("Tec (*.tec)");
    Text2.set_locked(true);
    File1.set_pattern("*.tec");
    Drive1.on_change = [this] { Drive1_Change(); };
    Dir1.on_change = [this] { Dir1_Change(); };
    File1.on_click = [this] { File1_Click(); };
    Command1.on_click = [this] { Command1_Click(); };
}

void F_dir_save::Form_Load() {
    // The chooser starts in the program's working folder, the data folder.
    std::string start = db::folders().data_dir;
    reverting_ = true;
    Drive1.set_drive(common::to_lower_ascii(start.substr(0, 2)));
    reverting_ = false;
    Dir1.set_path(start);
    File1.set_path(start);
    Text1.set_text("");
    center_on_screen();
}

void F_dir_save::Drive1_Change() {
    if (reverting_) return;
    std::string drive = Drive1.drive();
    std::string root = common::to_upper_ascii(drive) + "\\";
    if (!readable_folder(root)) {
        ui::message_box("磁碟機 " + common::to_upper_ascii(drive) + " 無法讀取!!", ui::Buttons::ok,
                        ui::Icon::exclamation, "注意");
        reverting_ = true;
        Drive1.set_drive(common::to_lower_ascii(Dir1.path().substr(0, 2)));
        reverting_ = false;
        return;
    }
    Dir1.set_path(root);
}

void F_dir_save::Dir1_Change() { File1.set_path(Dir1.path()); }

void F_dir_save::File1_Click() {
    std::string name = File1.file_name();
    if (!name.empty()) Text1.set_text(name);
}

void F_dir_save::Command1_Click() {
    common::DialogVars& dv = common::dialog_vars();
    std::string path = tec_file_path(File1.path(), Text1.text());
    if (dv.file_dlg_open == 0 && platform::file_exists(path) &&
        ui::message_box("檔案已存在，是否覆蓋?", ui::Buttons::yes_no, ui::Icon::none, "注意") != ui::Button::yes) {
        Text1.set_focus();
        return;
    }
    dv.file_dlg_path = path;
    unload();
}

}  // namespace app
