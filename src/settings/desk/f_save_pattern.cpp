#include "settings/desk/f_save_pattern.h"

#include "common/dialog_protocol.h"
#include "common/text_file.h"
#include "data/db/folders.h"
#include "settings_files/desk_style.h"
#include "ui/dialogs.h"

namespace settings {

// The records, items and files these dialogs edit.
using namespace settings_files;

F_save_pattern::F_save_pattern() : ui::Form("F_save_pattern") {
    set_caption("儲存樣式");
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(4260, 3435);
    Text2.set_text("FNG (*.fng)");
    Text2.set_locked(true);
    File1.set_pattern("*.fng");
    File1.on_click = [this] { File1_Click(); };
    Command1.on_click = [this] { Command1_Click(); };
    Command2.on_click = [this] { Command2_Click(); };
    Text1.on_key_press = [this](int& key_ascii) { Text1_KeyPress(key_ascii); };
}

void F_save_pattern::Form_Load() {
    center_on_screen();
    File1.set_path(db::folders().data_dir);
    Text1.set_focus();
}

void F_save_pattern::File1_Click() { Text1.set_text(File1.file_name()); }

void F_save_pattern::Command1_Click() {
    const std::string name = typed_style_name(Text1.text());
    if (!is_plain_style_name(name)) {
        if (!name.empty())
            ui::message_box("樣式名稱不可含有 \\ / : * ? \" < > | 等字元", ui::Buttons::ok, ui::Icon::exclamation,
                            "注意");
        Text1.set_focus();
        return;
    }
    const auto& folders = db::folders();
    if (common::file_exists((folders.native_data / (name + ".fng")).string()) &&
        ui::message_box("檔案已存在，是否覆蓋?", ui::Buttons::yes_no, ui::Icon::question, "注意") != ui::Button::yes) {
        Text1.set_focus();
        return;
    }
    auto& dv = common::dialog_vars();
    dv.prg_dlg_path = folders.data_dir + "\\" + name + ".fng";
    dv.save_dlg_ok = "1";
    unload();
}

void F_save_pattern::Command2_Click() { unload(); }

void F_save_pattern::Text1_KeyPress(int& key_ascii) {
    if (key_ascii != 13) return;
    key_ascii = 0;
    Command1_Click();
}

}  // namespace settings
