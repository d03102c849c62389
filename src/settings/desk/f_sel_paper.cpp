#include "settings/desk/f_sel_paper.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <system_error>

#include "app/file_choosers.h"
#include "app/shell_state.h"
#include "chart/chart_access.h"
#include "common/records.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "platform/paths.h"
#include "settings/desk/f_desk_setup.h"
#include "ui/dialogs.h"

namespace settings {

namespace {

constexpr double kDeskWidth = 14400;  // twips
constexpr double kDeskHeight = 9900;

std::string remembered_folder_file() { return db::folders().data_dir + "\\old_path.txt"; }

// True when the system path names a folder that can be listed.
bool folder_there(const std::string& path) {
    const auto native = platform::try_native_path(path);
    std::error_code ec;
    return native && std::filesystem::is_directory(*native, ec);
}

ui::Picture picture_at(const std::string& path) {
    const auto native = platform::try_native_path(path);
    return native ? ui::Picture::load(native->string()) : ui::Picture();
}

}  // namespace

F_sel_paper::F_sel_paper() : ui::Form("F_sel_paper") {
    set_caption("桌布選擇");
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(11100, 7000);
    // Pictures only; the ".gif" entry has its dot, so "xgif" is not offered.
    File1.set_pattern("*.bmp;*.gif;*.jpg");
    P_back.set_visible(false);
    Drive1.on_change = [this] { Drive1_Change(); };
    Dir1.on_change = [this] { Dir1_Change(); };
    File1.on_click = [this] { File1_Click(); };
    File1.on_dbl_click = [this] { Command1_Click(); };
    Picture1.on_paint = [this] { Picture1_Paint(); };
    Command1.on_click = [this] { Command1_Click(); };
    Command2.on_click = [this] { Command2_Click(); };
}

bool F_sel_paper::serves_chart_desk() const { return app::shell().wallpaper_for_desk == -1; }

void F_sel_paper::Form_Load() {
    center_on_screen();
    Picture1.set_back_color(ui::colors::white);
    preview_w_ = ui::twips_to_pixels(Picture1.width());
    preview_h_ = ui::twips_to_pixels(Picture1.height());
    desk_w_ = ui::twips_to_pixels(kDeskWidth);
    desk_h_ = ui::twips_to_pixels(kDeskHeight);
    set_chosen("");

    // The current wallpaper; one that cannot be read leaves the holder empty.
    const std::string current = serves_chart_desk() ? chart::settings().desk_wallpaper() : app::shell().rep_wallpaper;
    if (!current.empty()) P_back.set_picture(picture_at(current));

    skip_ = true;
    if (open_remembered_folder()) {
        for (int i = 0; i < File1.list_count(); ++i) {
            // The same path exactly, case included.
            if (app::file_in_folder(File1.path(), File1.list(i)) != current) continue;
            File1.set_list_index(i);
            break;
        }
    } else {
        open_folder(db::folders().data_dir);
    }
    skip_ = false;
    Picture1_Paint();
}

bool F_sel_paper::open_remembered_folder() {
    std::string drive, folder;
    try {
        const auto native = platform::try_native_path(remembered_folder_file());
        if (!native) return false;
        common::RecordReader r = common::RecordReader::from_file(native->string());
        drive = r.read_text();
        folder = r.read_text();
    } catch (const std::exception&) {
        return false;
    }
    // Only the drive's letter counts; the folder must lie on that drive.
    if (drive.empty() || folder.size() < 2 || folder[1] != ':' ||
        std::toupper(static_cast<unsigned char>(folder[0])) != std::toupper(static_cast<unsigned char>(drive[0])) ||
        !folder_there(folder))
        return false;
    open_folder(folder);
    return true;
}

void F_sel_paper::open_folder(const std::string& folder) {
    restoring_ = true;
    Drive1.set_drive(folder.substr(0, 2));
    restoring_ = false;
    Dir1.set_path(folder);
    Dir1_Change();
}

void F_sel_paper::Drive1_Change() {
    if (restoring_) return;
    const std::string root = Drive1.drive().substr(0, 2) + "\\";
    if (!folder_there(root)) {
        // A drive that cannot be read: the lists stay where they were.
        restoring_ = true;
        Drive1.set_drive(Dir1.path().substr(0, 2));
        restoring_ = false;
        return;
    }
    Dir1.set_path(root);
}

void F_sel_paper::Dir1_Change() { File1.set_path(Dir1.path()); }

void F_sel_paper::set_chosen(const std::string& path) {
    chosen_ = path;
    Command1.set_enabled(!chosen_.empty());
}

void F_sel_paper::File1_Click() {
    if (File1.list_index() < 0) return;
    const std::string path = app::file_in_folder(File1.path(), File1.file_name());
    if (skip_) {
        // The load's own selection of the current wallpaper: the holder
        // already holds it.
        skip_ = false;
        set_chosen(path);
        return;
    }
    const ui::Picture picture = picture_at(path);
    if (picture.empty()) return;
    set_chosen(path);
    P_back.set_picture(picture);
    Picture1.cls();
    Picture1_Paint();
}

void F_sel_paper::Picture1_Paint() {
    const ui::Picture& picture = P_back.picture();
    if (picture.empty()) return;
    Picture1.set_scale_mode(ui::ScaleMode::pixels);
    Picture1.paint_picture(picture, 0, 0, preview_w_, preview_h_, 0, 0, desk_w_, desk_h_);
    Picture1.set_scale_mode(ui::ScaleMode::twips);
}

void F_sel_paper::Command1_Click() {
    if (chosen_.empty()) return;
    if (serves_chart_desk()) {
        if (auto* desk = dynamic_cast<F_desk_setup*>(ui::find_form("F_desk_setup")))
            desk->P_back.set_picture(picture_at(chosen_));
        chart::apply_settings({.desk_wallpaper = chosen_});
    } else {
        app::shell().rep_wallpaper = chosen_;
    }
    try {
        common::RecordWriter w;
        w.text(Drive1.drive()).text(Dir1.path()).end_line();
        w.save(platform::native_path(remembered_folder_file()).string());
    } catch (const std::exception& e) {
        ui::message_box("無法記住桌布資料夾 (old_path.txt)：" + db::logged_message(e), ui::Buttons::ok,
                        ui::Icon::exclamation, "注意");
    }
    unload();
}

void F_sel_paper::Command2_Click() { unload(); }

}  // namespace settings
