#include "screens/daily_watch/f_agiotage.h"

#include <QWidget>

#include <cmath>
#include <exception>

#include "common/format.h"
#include "data/db/databases.h"
#include "data/db/user_errors.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

namespace screens::daily_watch {

namespace {

constexpr double kAxisX = 800;
constexpr double kLabelStrip = 400;
constexpr double kUpperBottom = 6400;
constexpr double kLowerTop = 6600;
constexpr ui::Color kGridGrey = ui::RGB(200, 200, 200);
constexpr double kMonthLabelGap = 60;  // twips between two month labels at least

// A number as it is printed: a blank where a minus sign would stand.
std::string printed_number(double v) { return (v < 0 ? "" : " ") + common::number_text(v); }

}  // namespace

F_agiotage::F_agiotage() : ui::Form("F_agiotage", ui::FormKind::document) {
    set_caption("投機指數");
    set_border_style(ui::BorderStyle::sizable);
    set_client_size(15210, 10725);
    P_m.set_back_color(ui::colors::white);
    for (ui::Label* l : {&L_dte, &L_dte1, &L_p, &L_p1, &L_s, &L_s1}) {
        l->set_font({"新細明體", 9});
        l->set_font_bold(true);
        l->set_transparent(true);
    }
    L_dte1.set_fore_color(ui::colors::dark_green);
    L_p1.set_fore_color(ui::colors::navy);
    L_s1.set_fore_color(ui::colors::maroon);
    C_bb.on_click = [this] { move_by(AgioMove::back_far); };
    C_b.on_click = [this] { move_by(AgioMove::back); };
    C_f.on_click = [this] { move_by(AgioMove::forward); };
    C_ff.on_click = [this] { move_by(AgioMove::forward_far); };
    C_lst.on_click = [this] { move_by(AgioMove::newest); };
    C_zoomin.on_click = [this] { move_by(AgioMove::zoom_in); };
    C_zoomout.on_click = [this] { move_by(AgioMove::zoom_out); };
    C_cross.on_click = [this] { C_cross_Click(); };
    // The cross-hair follows the pointer with no button held.
    P_m.on_mouse_move = [this](int button, int shift, double x, double y) { P_m_MouseMove(button, shift, x, y); };
    Timer1.on_tick = [this] { Timer1_Timer(); };
}

void F_agiotage::Form_Load() {
    move(0, 0);
    try {
        auto user = db::open_db(db::Database::user);
        series = read_agio_series(user);
    } catch (const std::exception& e) {
        series = {};
        series.scales = agio_scales({});
        ui::message_box("投機指數資料讀取失敗：" + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation,
                        "注意");
    }
    window = first_window(series.bar_total());
    cross_on = 0;
    cross_x = cross_y = -80;
    Timer1.set_enabled(true);
}

void F_agiotage::Timer1_Timer() {
    Timer1.set_enabled(false);
    draw_agio_chart();
}

double F_agiotage::yc(double c) const {
    return kUpperBottom - (c - series.scales.close_floor) * series.scales.y_per_close;
}

double F_agiotage::ys(double s) const {
    return P_m.scale_height() - (s - series.scales.agio_floor) * series.scales.y_per_agio;
}

double F_agiotage::x_of(int i) const { return (i - window.first_bar + 1) * bar_pitch + kAxisX; }

void F_agiotage::draw_agio_frame() {
    const double w = P_m.scale_width(), h = P_m.scale_height();
    const AgioScales& sc = series.scales;
    P_m.cls();
    P_m.set_draw_style(ui::DrawStyle::solid);
    P_m.line(kAxisX, 0, kAxisX, kUpperBottom, ui::colors::black);
    P_m.line(kAxisX, kLowerTop, kAxisX, h, ui::colors::black);
    for (double y : {kLabelStrip, kUpperBottom, kLowerTop}) P_m.line(0, y, w, y, ui::colors::black);

    P_m.set_draw_style(ui::DrawStyle::dot);
    // A level's figure is left out where it would overlap the one below it:
    // a long history packs the levels closer than the type is tall.
    const double figure_height = P_m.text_height();
    double figure_top = 1e9;
    for (int k = static_cast<int>(std::floor(sc.close_floor / 200)) + 1;
         k <= static_cast<int>(std::floor(sc.close_high / 200)); ++k) {
        const double y = yc(200.0 * k);
        P_m.line(kAxisX + 1, y, w, y, kGridGrey);
        if (y - 70 + figure_height > figure_top) continue;
        P_m.print_at(240, y - 70, printed_number(200.0 * k), ui::colors::gray);
        figure_top = y - 70;
    }
    const double agio_top = std::nearbyint(sc.agio_top);
    for (int k = 0; k <= agio_top; k += 10) {
        const double y = ys(k);
        P_m.line(kAxisX + 1, y, w, y, kGridGrey);
        P_m.print_at(k == 0 ? 500 : 400, y - 70, printed_number(k), ui::colors::gray);
    }
    P_m.set_draw_style(ui::DrawStyle::solid);
    show_readouts(window.end_bar);
}

void F_agiotage::draw_agio_chart() {
    const double w = P_m.scale_width(), h = P_m.scale_height();
    bar_pitch = daily_watch::bar_pitch(w, window);
    draw_agio_frame();
    if (window.end_bar < window.first_bar) return;

    // Month separators, halfway between the last bar of a month and the first of the next;
    // a month's label is left out where it would touch the one before it.
    std::string current = month_key(series.bar(window.first_bar).date);
    double label_end = -1e9;
    for (int i = window.first_bar + 1; i <= window.end_bar; ++i) {
        const std::string key = month_key(series.bar(i).date);
        if (key == current) continue;
        const double xm = x_of(i) - bar_pitch / 2;
        P_m.line(xm, kLabelStrip + 1, xm, kUpperBottom - 1, kGridGrey);
        P_m.line(xm, kLowerTop + 1, xm, h, kGridGrey);
        const std::string label = month_label(key);
        if (xm - 200 > label_end + kMonthLabelGap) {
            P_m.print_at(xm - 200, 6420, label, ui::colors::black);
            label_end = xm - 200 + P_m.text_width(label);
        }
        current = key;
    }

    // The index close and the speculation index.
    for (int pane = 0; pane < 2; ++pane) {
        const auto value_y = [&](int i) { return pane == 0 ? yc(series.bar(i).close) : ys(series.bar(i).agio); };
        P_m.pset(x_of(window.first_bar), value_y(window.first_bar),
                 pane == 0 ? ui::colors::dark_navy : ui::colors::maroon);
        for (int i = window.first_bar + 1; i <= window.end_bar; ++i)
            P_m.line_to(x_of(i), value_y(i), pane == 0 ? ui::colors::dark_navy : ui::colors::maroon);
    }

    P_m.set_draw_style(ui::DrawStyle::dot);
    P_m.line(kAxisX, ys(25), w, ys(25), ui::colors::dark_green);
    P_m.line(kAxisX, ys(40), w, ys(40), ui::colors::purple);
    P_m.set_draw_style(ui::DrawStyle::solid);
    show_readouts(window.end_bar);
}

void F_agiotage::show_readouts(int b) {
    if (b < 1 || b > series.bar_total()) {
        for (ui::Label* l : {&L_dte1, &L_p1, &L_s1}) l->set_caption("");
        return;
    }
    const AgioBar& bar = series.bar(b);
    L_dte1.set_caption(readout_date(bar.date));
    L_p1.set_caption(common::single_text(bar.close));
    L_s1.set_caption(common::single_text(bar.agio));
}

void F_agiotage::move_by(AgioMove m) {
    const auto next = move_window(window, series.bar_total(), m);
    if (!next) return;
    window = *next;
    cross_x = cross_y = -80;
    draw_agio_chart();
}

void F_agiotage::draw_cross_lines(double x, double y) {
    const double w = P_m.scale_width(), h = P_m.scale_height();
    P_m.line(kAxisX + 1, y, w, y, ui::colors::white);
    P_m.line(x, kLabelStrip + 1, x, kUpperBottom - 1, ui::colors::white);
    P_m.line(x, kLowerTop + 1, x, h, ui::colors::white);
}

void F_agiotage::C_cross_Click() {
    if (cross_on == 0) {
        cross_on = -1;
        return;
    }
    cross_on = 0;
    P_m.set_draw_mode(ui::DrawMode::xor_pen);
    if (cross_x != -80) draw_cross_lines(cross_x, cross_y);
    P_m.set_draw_mode(ui::DrawMode::copy_pen);
    cross_x = cross_y = -80;
}

void F_agiotage::P_m_MouseMove(int, int, double x, double y) {
    if (cross_on != -1 || x <= kAxisX) return;
    if (!(y > kLowerTop || (y > kLabelStrip && y < kUpperBottom))) return;
    P_m.set_draw_mode(ui::DrawMode::xor_pen);
    if (cross_x != -80) draw_cross_lines(cross_x, cross_y);
    cross_x = static_cast<int>(std::nearbyint(x));
    cross_y = static_cast<int>(std::nearbyint(y));
    draw_cross_lines(cross_x, cross_y);
    P_m.set_draw_mode(ui::DrawMode::copy_pen);
    if (window.end_bar >= window.first_bar) show_readouts(bar_under(x, bar_pitch, window));
}

}  // namespace screens::daily_watch
