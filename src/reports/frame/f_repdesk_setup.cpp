#include "reports/frame/f_repdesk_setup.h"

#include <QImage>
#include <QPainter>

#include <cmath>

#include "app/repdesk.h"
#include "app/shell_state.h"
#include "common/text_file.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "platform/paths.h"
#include "reports/frame/report_def.h"
#include "settings_files/desk_style.h"
#include "ui/dialogs.h"
#include "common/errors.h"

namespace reports {

namespace {

constexpr const char* kRepdesk = "repdesk.inf";

// A report window's two grids as a small sample: shadows, header rows and
// ruled rows.
ui::Picture sample_grids() {
    QImage img(213, 130, QImage::Format_RGB32);
    img.fill(QColor(255, 255, 255));
    QPainter p(&img);
    for (int x : {4, 110}) {
        p.fillRect(x + 3, 3, 99, 124, QColor(128, 128, 128));
        p.fillRect(x, 0, 99, 124, QColor(255, 255, 255));
        p.fillRect(x, 0, 99, 8, QColor(80, 80, 150));
        p.setPen(QColor(192, 192, 192));
        for (int y = 8; y < 124; y += 5) p.drawLine(x, y, x + 98, y);
        for (int c : {8, 30, 44, 58, 70, 82}) p.drawLine(x + c, 8, x + c, 123);
        p.setPen(QColor(0, 0, 0));
        p.drawRect(x, 0, 98, 123);
    }
    return ui::Picture(img);
}

}  // namespace

F_repdesk_setup::F_repdesk_setup() : ui::Form("F_repdesk_setup") {
    set_caption("報表桌面設定");
    set_border_style(ui::BorderStyle::fixed_tool);
    set_client_size(6975, 3135);
    C_wall1.set_back_color(ui::colors::white);
    C_wall2.set_back_color(ui::colors::peach);
    C_title.set_back_color(ui::colors::yellow);
    C_txt.set_back_color(ui::colors::white);
    C_ok.set_back_color(ui::colors::light_green);
    C_cancle.set_back_color(ui::colors::lavender);
    for (ui::Label* l : {&L_title, &L_txt}) l->set_transparent(true);
    Picture2.set_picture(sample_grids());
    P_back.set_visible(false);

    Option1.on_click = [this] { Option1_Click(); };
    Option2.on_click = [this] { Option2_Click(); };
    C_wall1.on_click = [this] { C_wall1_Click(); };
    C_wall2.on_click = [this] { C_wall2_Click(); };
    C_title.on_click = [this] { C_title_Click(); };
    C_txt.on_click = [this] { C_txt_Click(); };
    Timer1.on_tick = [this] { Timer1_Timer(); };
    C_ok.on_click = [this] { C_ok_Click(); };
    C_cancle.on_click = [this] { C_cancle_Click(); };
}

void F_repdesk_setup::Form_Load() {
    preview_redraw.clear();
    wall_click_armed = false;
    center_on_screen();
    const std::string path = db::folders().native_data_file(kRepdesk).string();
    if (!common::file_exists(path)) return;  // the design values
    app::RepDesk desk;
    try {
        desk = app::read_repdesk(path);
    } catch (const std::exception& e) {
        ui::message_box("報表桌布設定檔 repdesk.inf 內容有誤，以預設值開啟。\n" + db::logged_message(e),
                        ui::Buttons::ok, ui::Icon::exclamation, "注意");
        return;
    }
    if (!desk.colour_mode()) {
        // The whole path, on the drive where the data folder is now.
        app::shell().rep_wallpaper = settings_files::moved_wallpaper_path(desk.picture, db::folders().root_dir);
        Option2.set_value(true);
        load_back_picture();
        preview_redraw = "redraw";
    } else {
        Option1.set_value(true);
        C_wall1.set_back_color(desk.back_color);
        Picture1.set_back_color(desk.back_color);
    }
    C_title.set_back_color(desk.title_color);
    L_title.set_fore_color(desk.title_color);
    C_txt.set_back_color(desk.label_color);
    L_txt.set_fore_color(desk.label_color);
}

void F_repdesk_setup::load_back_picture() {
    // A picture that cannot be read leaves the one shown before.
    const auto native = platform::try_native_path(app::shell().rep_wallpaper);
    if (native) P_back.load_picture(native->string());
}

void F_repdesk_setup::Option1_Click() {
    Picture1.clear_picture();
    Picture1.set_back_color(C_wall1.back_color());
}

void F_repdesk_setup::Option2_Click() {
    if (wall_click_armed) Picture1_Paint();
    else wall_click_armed = true;
}

std::optional<ui::Color> F_repdesk_setup::pick_color() {
    auto c = ui::choose_color(cd1_color_.value_or(ui::colors::black));
    if (c) cd1_color_ = c;
    return c;
}

void F_repdesk_setup::C_wall1_Click() {
    const auto c = pick_color();
    if (!c) return;
    C_wall1.set_back_color(*c);
    Picture1.set_back_color(*c);
    Picture1_Paint();
}

void F_repdesk_setup::C_title_Click() {
    if (const auto c = pick_color()) {
        C_title.set_back_color(*c);
        L_title.set_fore_color(*c);
    }
}

void F_repdesk_setup::C_txt_Click() {
    if (const auto c = pick_color()) {
        C_txt.set_back_color(*c);
        L_txt.set_fore_color(*c);
    }
}

void F_repdesk_setup::C_wall2_Click() {
    if (ui::is_form_registered("F_sel_paper")) ui::show_form_modal("F_sel_paper");
    load_back_picture();
    Picture1_Paint();
}

void F_repdesk_setup::Picture1_Paint() {
    if (!Option2.value()) {
        Picture1.set_back_color(C_wall1.back_color());
        return;
    }
    const int w = Picture1.pixel_width();
    const int h = Picture1.pixel_height();
    Picture1.set_scale_mode(ui::ScaleMode::pixels);
    Picture1.clear_picture();
    Picture1.set_back_color(ui::colors::white);
    // The top-left part of the picture that a report window 3.5 times the
    // preview's size shows, 3.5 times smaller.
    if (!P_back.picture().empty())
        Picture1.paint_picture(P_back.picture(), 0, 0, w, h, 0, 0, static_cast<int>(std::lround(3.5 * w)),
                               static_cast<int>(std::lround(3.5 * h)));
    Picture1.set_scale_mode(ui::ScaleMode::twips);
}

void F_repdesk_setup::Timer1_Timer() {
    if (preview_redraw != "redraw") return;
    Picture1_Paint();
    preview_redraw.clear();
}

void F_repdesk_setup::C_ok_Click() {
    app::RepDesk desk;
    desk.mode = Option1.value() ? "1" : "2";
    desk.back_color = C_wall1.back_color();
    desk.picture = app::shell().rep_wallpaper;
    desk.title_color = C_title.back_color();
    desk.label_color = C_txt.back_color();
    try {
        app::write_repdesk(db::folders().native_data_file(kRepdesk).string(), desk);
    } catch (const std::exception& e) {
        ui::message_box(
            "報表桌布設定檔 repdesk.inf 無法寫入：" + common::save_error_text(e, db::folders().data_file(kRepdesk)),
            ui::Buttons::ok, ui::Icon::exclamation, "注意");
        return;
    }
    unload();
}

void F_repdesk_setup::C_cancle_Click() { unload(); }

}  // namespace reports
