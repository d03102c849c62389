#include "screens/intraday/intraday_chart.h"

#include <algorithm>
#include <cmath>

#include "common/format.h"
#include "data/db/databases.h"
#include "ui/canvas.h"

namespace screens::intraday {

namespace {

constexpr ui::Color kGrey = ui::RGB(192, 192, 192);
constexpr ui::Color kDarkGreen = ui::RGB(0, 100, 0);
constexpr ui::Color kLineGreen = ui::RGB(0, 255, 0);

void dotted_line(ui::Canvas& c, double x1, double y1, double x2, double y2, ui::Color colour) {
    c.set_draw_style(ui::DrawStyle::dot);
    c.line(x1, y1, x2, y2, colour);
    c.set_draw_style(ui::DrawStyle::solid);
}

std::string price_text(double p) { return common::format_number(p, "##0.00"); }

void draw_bands(const IntradayView& v, const std::vector<PresLevel>& levels, ui::Canvas& P_main) {
    for (const PresLevel& l : levels) {
        const double y = v.y_of_price(l.price);
        P_main.filled_box(v.chart_left, y - 10, v.chart_right, y + 10, band_color(l.wt));
    }
}

void draw_grid_and_labels(const IntradayView& v, ui::Canvas& P_main, ui::Canvas& P_lft) {
    const double step = grid_step(v.close_price);
    for (double p = first_grid_price(v.limit_down, step); p <= v.limit_up + 1e-6; p += step) {
        const double y = v.y_of_price(p);
        dotted_line(P_main, v.chart_left, y, v.chart_right, y, kGrey);
        P_lft.print_at(100, y - 70, price_text(p), ui::colors::black);
    }
    P_lft.print_at(100, v.frame_middle() - 70, price_text(v.ref_price), ui::colors::blue);
    P_lft.print_at(100, v.chart_top - 70, price_text(v.limit_up), ui::colors::red);
    P_lft.print_at(100, v.chart_bottom - 70, price_text(v.limit_down), kDarkGreen);
    P_lft.print_at(100, 3100, std::to_string(v.min_qty_max), ui::colors::red);
    P_lft.set_fore_color(ui::colors::black);
}

void draw_volume(const IntradayView& v, ui::Canvas& P_main) {
    if (v.min_qty_max < 1) return;
    const double scale = (v.chart_bottom - v.chart_mid) * 0.7 / static_cast<double>(v.min_qty_max);
    for (std::size_t i = 0; i < v.min_qty.size(); ++i) {
        if (v.min_qty[i] <= 0) continue;
        const double x = v.x_of_minute(static_cast<double>(i));
        P_main.line(x, v.chart_bottom, x, v.chart_bottom - static_cast<double>(v.min_qty[i]) * scale, ui::colors::red);
    }
}

// A step line: level through minutes without trades, slanted over one
// minute.
void draw_trade_line(const IntradayView& v, ui::Canvas& P_main) {
    P_main.set_draw_width(2);
    P_main.set_current_x(v.chart_left);
    P_main.set_current_y(v.frame_middle());
    double held_price = v.ref_price;
    int held_minute = 0;
    for (const Trade& t : v.trades) {
        if (t.stk_time >= "133200") break;
        const int m = std::max(trade_minute(t.stk_time, kSessionStart), 0);
        const double x = v.x_of_minute(m);
        if (m > held_minute + 1) P_main.line_to(x, v.y_of_price(held_price), kLineGreen);
        P_main.line_to(x, v.y_of_price(t.ok_price), kLineGreen);
        held_minute = m;
        held_price = t.ok_price;
    }
    P_main.set_draw_width(1);
}

void draw_volume_by_price(const IntradayView& v, ui::Canvas& P_main) {
    double most = 0;
    for (const PriceVolume& e : v.prc_qty) most = std::max(most, e.buy + e.sale);
    if (most <= 0) return;
    const double scale = (v.chart_right - v.chart_left) / 3.0 / most;
    P_main.set_draw_mode(ui::DrawMode::xor_pen);
    for (const PriceVolume& e : v.prc_qty) {
        const double y = v.y_of_price(e.price);
        const double sell_x = v.chart_right - e.sale * scale;
        P_main.filled_box(sell_x, y - 30, v.chart_right, y + 30, ui::colors::blue);
        P_main.filled_box(v.chart_right - (e.buy + e.sale) * scale, y - 30, sell_x, y + 30, ui::colors::red);
    }
    P_main.set_draw_mode(ui::DrawMode::copy_pen);
}

}  // namespace

void set_chart_frame(IntradayView& v, double pane_width, double pane_height, int minutes) {
    v.minute_width = static_cast<float>((pane_width - 200) / minutes);
    v.chart_top = 100;
    v.chart_bottom = static_cast<int>(pane_height) - 300;
    v.chart_mid = static_cast<int>(pane_height / 2);
    v.chart_left = 100;
    v.chart_right = static_cast<int>(pane_width) - 100;
}

float price_scale_for(double pane_height, float limit_up, float limit_down) {
    const double range = double(limit_up) - limit_down;
    return range > 0 ? static_cast<float>((pane_height - 400) / range) : 0.0f;
}

ui::Color band_color(double wt) {
    if (wt >= 3) return ui::RGB(0, 0, 192);
    if (wt >= 2) return ui::RGB(0, 192, 210);
    if (wt >= 1.2) return ui::RGB(180, 70, 180);
    if (wt >= 0.75) return ui::RGB(190, 190, 0);
    return ui::RGB(208, 208, 208);
}

double grid_step(double close_price) {
    if (close_price >= 300) return 10;
    if (close_price >= 150) return 5;
    if (close_price >= 50) return 2;
    if (close_price >= 15) return 1;
    return 0.5;
}

double first_grid_price(double limit_down, double step) {
    return std::floor((std::floor(limit_down / step) * step + 0.005) * 100) / 100 + step;
}

std::vector<PresLevel> read_pres_levels(std::string_view code, double limit_down, double limit_up) {
    std::vector<PresLevel> out;
    db::Connection c = db::open_db(db::Database::comb);
    db::Rows r = c.query("select price, wt from pres where stk_no = ? and wt >= 0.5 and price > ? and price < ? "
                         "order by price",
                         {std::string(code), limit_down, limit_up});
    while (r.next()) out.push_back({r.real(0), r.real(1)});
    return out;
}

std::string chip_text(const std::vector<PresLevel>& levels) {
    std::string text;
    for (const PresLevel& l : levels)
        if (l.wt >= 2) text += "[" + price_text(l.price) + "] ";
    return text;
}

void draw_time_axis(const IntradayView& v, ui::Canvas& P_main, ui::Canvas& P_lft) {
    P_main.cls();
    P_lft.cls();
    P_main.line(v.chart_left, v.chart_top, v.chart_right, v.chart_top, kGrey);
    P_main.line(v.chart_left, v.chart_bottom, v.chart_right, v.chart_bottom, kGrey);
    dotted_line(P_main, v.chart_left, v.frame_middle(), v.chart_right, v.frame_middle(), ui::colors::white);
    const double hour = (v.chart_right - v.chart_left) / 4.5;
    for (int k = 0; k <= 4; ++k)
        P_main.line(v.chart_left + k * hour, v.chart_top, v.chart_left + k * hour, v.chart_bottom, kGrey);
    P_main.line(v.chart_right, v.chart_top, v.chart_right, v.chart_bottom, kGrey);
    for (double k = 0.5; k < 4; k += 1)
        dotted_line(P_main, v.chart_left + k * hour, v.chart_top, v.chart_left + k * hour, v.chart_bottom, kGrey);
    static constexpr const char* labels[] = {"9:00", "10:00", "11:00", "12:00", "13:00"};
    static constexpr double label_x[] = {0, 1250, 2570, 3890, 5210};
    for (int i = 0; i < 5; ++i) P_main.print_at(label_x[i], v.chart_bottom + 50, labels[i], ui::colors::white);
}

void draw_tick_chart(const IntradayView& v, const std::vector<PresLevel>& levels, ui::Canvas& P_main,
                     ui::Canvas& P_lft) {
    draw_time_axis(v, P_main, P_lft);
    if (v.pres_lines_on) draw_bands(v, levels, P_main);
    draw_grid_and_labels(v, P_main, P_lft);
    draw_volume(v, P_main);
    draw_trade_line(v, P_main);
    if (v.by_prc_on) draw_volume_by_price(v, P_main);
}

}  // namespace screens::intraday
