#include "screens/intraday/intraday_chart.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "common/format.h"
#include "data/db/databases.h"
#include "ui/canvas.h"
#include "ui/palette.h"

namespace screens::intraday {

namespace {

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

void draw_grid_and_labels(const IntradayView& v, const ChartLayout& layout, ui::Canvas& P_main, ui::Canvas& P_lft) {
    // The axis's labels, each made as much smaller as it needs to fit the
    // strip (a futures price has four digits before its two decimals). The
    // reference, top and bottom prices and the volume scale are always shown;
    // a grid price whose label would run into one of them is left out.
    const double room = P_lft.scale_width() - 100 - 15, h = P_lft.text_height();
    struct Fixed {
        double top;
        std::string text;
        ui::Color color;
    };
    const Fixed fixed[] = {{v.frame_middle() - 70.0, price_text(v.ref_price), ui::colors::blue},
                           {v.chart_top - 70.0, price_text(v.price_top), ui::colors::red},
                           {v.chart_bottom - 70.0, price_text(v.price_bottom), ui::colors::pine_green},
                           {3100, std::to_string(v.min_qty_max), ui::colors::red}};
    const double step = layout.grid_step(v.close_price);
    for (double p = first_grid_price(v.price_bottom, step); p <= v.price_top + 1e-6; p += step) {
        const double y = v.y_of_price(p);
        dotted_line(P_main, v.chart_left, y, v.chart_right, y, ui::colors::silver);
        const bool clear = std::none_of(std::begin(fixed), std::end(fixed),
                                        [&](const Fixed& f) { return std::abs(f.top - (y - 70)) < h; });
        if (clear) P_lft.print_within(100, y - 70, price_text(p), ui::colors::black, room);
    }
    for (const Fixed& f : fixed) P_lft.print_within(100, f.top, f.text, f.color, room);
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

// A step line from the current point: level through minutes without
// points, straight over one minute. `held_y` is the height a first point
// after a gap steps from. Returns the held point's height.
double draw_step_line(const IntradayView& v, const std::vector<MinutePoint>& points, int held_minute, double held_y,
                      ui::Color colour, ui::Canvas& P_main) {
    for (const MinutePoint& p : points) {
        const double x = v.x_of_minute(p.minute);
        if (p.minute > held_minute + 1) P_main.line_to(x, held_y, colour);
        held_y = v.y_of_price(p.price);
        P_main.line_to(x, held_y, colour);
        held_minute = p.minute;
    }
    return held_y;
}

void draw_trade_line(const IntradayView& v, const ChartLayout& layout, ui::Canvas& P_main) {
    std::vector<MinutePoint> points;
    for (const Trade& t : v.trades) {
        if (t.stk_time >= layout.trades_before) break;
        points.push_back({std::max(trade_minute(t.stk_time, layout.session_start), 0), t.ok_price});
    }
    P_main.set_draw_width(layout.line_width);
    P_main.set_current_x(v.chart_left);
    P_main.set_current_y(v.frame_middle());
    // The stock's line leaves its start toward the previous close.
    const double start_y = layout.line_to_end ? v.frame_middle() : v.y_of_price(v.ref_price);
    const double held_y = draw_step_line(v, points, 0, start_y, ui::colors::green, P_main);
    if (layout.line_to_end) P_main.line_to(v.x_of_minute(layout.minutes), held_y, ui::colors::green);
    P_main.set_draw_width(1);
}

void draw_overlay(const IntradayView& v, const OverlayLine& line, ui::Canvas& P_main) {
    P_main.set_current_x(v.x_of_minute(line.start_minute));
    P_main.set_current_y(v.frame_middle());
    draw_step_line(v, line.points, line.start_minute, v.frame_middle(), line.color, P_main);
}

void draw_volume_by_price(const IntradayView& v, const ChartLayout& layout, ui::Canvas& P_main) {
    double most = 0;
    for (const PriceVolume& e : v.prc_qty) most = std::max(most, e.buy + e.sale);
    if (most <= 0) return;
    const double scale = (v.chart_right - v.chart_left) / 3.0 / most;
    const double h = layout.bar_half_height;
    P_main.set_draw_mode(ui::DrawMode::xor_pen);
    for (const PriceVolume& e : v.prc_qty) {
        const double y = v.y_of_price(e.price);
        const double sell_x = v.chart_right - e.sale * scale;
        if (layout.two_part_bars) P_main.filled_box(sell_x, y - h, v.chart_right, y + h, ui::colors::blue);
        P_main.filled_box(v.chart_right - (e.buy + e.sale) * scale, y - h, sell_x, y + h, ui::colors::red);
    }
    P_main.set_draw_mode(ui::DrawMode::copy_pen);
}

}  // namespace

const ChartLayout kStockLayout{.grid_step = grid_step};
const ChartLayout kFuturesLayout{
    .session_start = 8 * 60 + 45,
    .minutes = 300,
    .hours = 5,
    .first_hour = 0.25,
    .label_x = {250, 1400, 2600, 3800, 4950},
    .grid_step = futures_grid_step,
    .trades_before = "134700",
    .line_width = 1,
    .line_to_end = true,
    .bar_half_height = 10,
    .two_part_bars = false,
    .chip_wt = 1.5,
};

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
    if (wt >= 3) return ui::colors::deep_blue;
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

double futures_grid_step(double close_price) {
    if (close_price >= 4000) return 20;
    if (close_price >= 2000) return 10;
    if (close_price >= 1000) return 5;
    return 2;
}

double first_grid_price(double limit_down, double step) {
    return std::floor((std::floor(limit_down / step) * step + 0.005) * 100) / 100 + step;
}

std::vector<PresLevel> read_pres_levels(std::string_view code, double limit_down, double limit_up) {
    std::vector<PresLevel> out;
    db::Connection c = db::open_db(db::Database::comb);
    db::Rows r = c.query(
        "select price, wt from pres where stk_no = ? and wt >= 0.5 and price > ? and price < ? "
        "order by price",
        {std::string(code), limit_down, limit_up});
    while (r.next()) out.push_back({r.real(0), r.real(1)});
    return out;
}

std::string chip_text(const std::vector<PresLevel>& levels, double min_wt) {
    std::string text;
    for (const PresLevel& l : levels)
        if (l.wt >= min_wt) text += "[" + price_text(l.price) + "] ";
    return text;
}

void draw_time_axis(const IntradayView& v, ui::Canvas& P_main, ui::Canvas& P_lft, const ChartLayout& layout) {
    P_main.cls();
    P_lft.cls();
    P_main.line(v.chart_left, v.chart_top, v.chart_right, v.chart_top, ui::colors::silver);
    P_main.line(v.chart_left, v.chart_bottom, v.chart_right, v.chart_bottom, ui::colors::silver);
    dotted_line(P_main, v.chart_left, v.frame_middle(), v.chart_right, v.frame_middle(), ui::colors::white);
    const double hour = (v.chart_right - v.chart_left) / layout.hours;
    const auto vertical = [&](double x) { P_main.line(x, v.chart_top, x, v.chart_bottom, ui::colors::silver); };
    if (layout.first_hour > 0) vertical(v.chart_left);
    for (int k = 0; k <= 4; ++k) vertical(v.chart_left + (layout.first_hour + k) * hour);
    vertical(v.chart_right);
    for (double k = layout.first_hour + 0.5; k < layout.hours - 1e-9; k += 1)
        dotted_line(P_main, v.chart_left + k * hour, v.chart_top, v.chart_left + k * hour, v.chart_bottom,
                    ui::colors::silver);
    static constexpr const char* labels[] = {"9:00", "10:00", "11:00", "12:00", "13:00"};
    for (int i = 0; i < 5; ++i) P_main.print_at(layout.label_x[i], v.chart_bottom + 50, labels[i], ui::colors::white);
}

void draw_tick_chart(const IntradayView& v, const std::vector<PresLevel>& levels, ui::Canvas& P_main, ui::Canvas& P_lft,
                     const ChartLayout& layout, const OverlayLine* overlay) {
    draw_time_axis(v, P_main, P_lft, layout);
    if (v.pres_lines_on) draw_bands(v, levels, P_main);
    draw_grid_and_labels(v, layout, P_main, P_lft);
    draw_volume(v, P_main);
    if (overlay) draw_overlay(v, *overlay, P_main);
    draw_trade_line(v, layout, P_main);
    if (v.by_prc_on) draw_volume_by_price(v, layout, P_main);
}

}  // namespace screens::intraday
