#include "reports/compound/f_save_pattern2.h"

#include "app/f_save_stock.h"
#include "app/file_choosers.h"
#include "common/dialog_protocol.h"
#include "data/db/folders.h"
#include "platform/paths.h"
#include "ui/dialogs.h"

namespace reports::compound {

F_save_pattern2::F_save_pattern2() : ui::Form("F_save_pattern2") {
    set_caption("儲存樣式");
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(4380, 3495);
    Command1.set_back_color(ui::colors::light_green);
    Command2.set_back_color(ui::colors::light_cyan);
    Text2.set_text("FLT (*.flt)");
    Text2.set_locked(true);
    File1.on_click = [this] {
        if (!File1.file_name().empty()) Text1.set_text(File1.file_name());
    };
    Text1.on_key_press = [this](int& key) {
        if (key != 13) return;
        key = 0;
        Command1_Click();
    };
    Command1.on_click = [this] { Command1_Click(); };
    Command2.on_click = [this] { unload(); };
}

void F_save_pattern2::Form_Load() {
    File1.set_pattern("*.flt");
    File1.set_path(db::folders().data_dir);
    center_on_screen();
}

void F_save_pattern2::Command1_Click() {
    const auto checked = app::checked_list_name(Text1, false);
    if (!checked) return;
    const std::string& name = *checked;
    const std::string path = app::file_in_folder(File1.path(), name + ".flt");
    if (platform::file_exists(path) &&
        ui::message_box("檔案已存在，是否覆蓋?", ui::Buttons::yes_no, ui::Icon::none, "注意") != ui::Button::yes) {
        Text1.set_focus();
        return;
    }
    common::dialog_vars().prg_dlg_path = path;
    unload();
}

}  // namespace reports::compound
