#include "app/f_save_stock.h"

#include "app/file_choosers.h"
#include "common/dialog_protocol.h"
#include "common/stock_list_file.h"
#include "data/db/folders.h"
#include "platform/paths.h"
#include "ui/dialogs.h"
#include "common/errors.h"

namespace app {

F_save_stock::F_save_stock() : ui::Form("F_save_stock") {
    set_caption("自選股");
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(5175, 4035);
    File1.on_click = [this] { File1_Click(); };
    Combo1.on_click = [this] { Combo1_Click(); };
    Text1.on_key_press = [this](int& k) { Text1_KeyPress(k); };
    Command1.on_click = [this] { Command1_Click(); };
    Command2.on_click = [this] { Command2_Click(); };
}

void F_save_stock::Form_Load() {
    loading_ = true;
    common::DialogVars& dv = common::dialog_vars();
    ListFilter f = list_filter(dv.file_dlg_filter);
    Combo1.clear();
    for (const char* item : kListFilterItems) Combo1.add_item(item);
    File1.set_pattern(f.pattern);
    File1.set_path(db::folders().data_dir);
    Combo1.set_text(f.combo_text);
    Text1.set_text(dv.file_dlg_path);
    // The focus starts on the name: a file list taking it would make its
    // first file current and put that name in place of the proposed one.
    Text1.set_focus();
    center_on_screen();
    loading_ = false;
}

void F_save_stock::File1_Click() {
    std::string name = File1.file_name();
    if (!name.empty()) Text1.set_text(name);
}

void F_save_stock::Combo1_Click() {
    if (loading_) return;
    std::string pattern = list_filter_item_pattern(Combo1.text());
    if (!pattern.empty()) File1.set_pattern(pattern);
}

void F_save_stock::Text1_KeyPress(int& key_ascii) {
    if (key_ascii != 13) return;
    key_ascii = 0;
    Command1_Click();
}

void F_save_stock::Command1_Click() {
    common::DialogVars& dv = common::dialog_vars();
    bool open_mode = dv.file_dlg_open != 0;
    const auto checked = checked_list_name(Text1, open_mode);
    if (!checked) return;
    const std::string& name = *checked;
    std::string path = db::folders().data_dir + "\\" + name;
    if (!open_mode) path += list_filter(dv.file_dlg_filter).extension;
    if (!open_mode && platform::file_exists(path) &&
        ui::message_box("檔案已存在，是否覆蓋?", ui::Buttons::yes_no, ui::Icon::none, "注意", 2) != ui::Button::yes) {
        Text1.set_focus();
        return;
    }
    dv.file_dlg_path = path;
    dv.save_dlg_ok = "1";
    unload();
}

void F_save_stock::Command2_Click() {
    common::dialog_vars().file_dlg_path.clear();
    unload();
}

std::optional<std::string> ask_list_file_to_save(const std::string& filter, const std::string& proposed_name) {
    common::DialogVars& dv = common::dialog_vars();
    dv.file_dlg_filter = filter;
    dv.file_dlg_path = proposed_name;
    ui::show_form_modal("F_save_stock");
    std::string path = dv.file_dlg_path;
    if (path.empty()) return std::nullopt;
    std::string ext = list_filter(filter).extension;
    if (!proposed_name.empty() &&
        (path.size() < ext.size() || path.compare(path.size() - ext.size(), ext.size(), ext) != 0))
        return std::nullopt;
    return path;
}

std::optional<std::string> checked_list_name(ui::TextBox& box, bool open_mode) {
    std::string name = list_dialog_name(box.text(), open_mode);
    if (!name.empty()) {
        const std::string why = list_name_problem(name);
        if (why.empty()) return name;
        ui::message_box(why, ui::Buttons::ok, ui::Icon::exclamation, "注意");
    }
    box.set_focus();
    return std::nullopt;
}

std::optional<std::string> ask_list_file_to_open(const std::string& filter) {
    common::DialogVars& dv = common::dialog_vars();
    dv.file_dlg_filter = filter;
    dv.file_dlg_path.clear();
    dv.file_dlg_open = -1;
    ui::show_form_modal("F_save_stock");
    dv.file_dlg_open = 0;
    if (dv.file_dlg_path.empty()) return std::nullopt;
    return dv.file_dlg_path;
}

bool save_list_file(const std::string& path, const std::vector<std::string>& entries) {
    try {
        common::write_stock_list(platform::native_path(path).string(), entries);
        return true;
    } catch (const std::exception& e) {
        ui::message_box("自選股檔案無法儲存：" + common::save_error_text(e, path), ui::Buttons::ok, ui::Icon::critical,
                        "錯誤");
        return false;
    }
}

}  // namespace app
