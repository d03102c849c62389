#include "screens/market/market_chart.h"

#include <algorithm>
#include <cmath>

#include "common/format.h"
#include "common/numbers.h"
#include "data/db/databases.h"
#include "ui/canvas.h"
#include "ui/palette.h"

namespace screens::market {

namespace {

constexpr ui::Color kRefCyan = ui::RGB(0, 240, 240);

constexpr float kListedFixedHalf = 50, kListedSwitch = 40;
constexpr float kOtcFixedHalf = 4, kOtcSwitch = 3.2f;
constexpr float kBandWidening = 1.25f;
// Space kept between a scale figure and the plot or the surface's edge.
constexpr double kLabelGap = 15;

std::int16_t whole(double v) { return static_cast<std::int16_t>(common::round_even(v)); }

std::string whole_text(double v) { return common::number_text(common::int_floor(v)); }

// The index band's mapping of a value to y.
struct IndexScale {
    double base_y = 0;
    double bottom = 0;
    double scale = 0;
    double y(double v) const { return base_y - (v - bottom) * scale; }
};

IndexScale index_scale(const PlotGeometry& g, const IndexBand& b) {
    const float h = static_cast<float>(g.height());
    const float range = b.idx_top - b.idx_bottom;
    return {g.plot_top + 0.75f * h, b.idx_bottom, range > 0 ? 0.75f * h / range : 0.0f};
}

}  // namespace

PlotGeometry plot_geometry(double width, double height) {
    PlotGeometry g;
    g.plot_bottom = whole(height - 300);
    g.plot_right = whole(width - 300);
    g.plot_ref_y = whole(g.plot_bottom - (g.plot_bottom - g.plot_top) * 0.63);
    g.plot_minute_w = static_cast<float>((width - 900) / 270);
    return g;
}

IndexBand index_band(bool listed, float prev_close, float max_dist) {
    IndexBand b;
    const float switch_at = listed ? kListedSwitch : kOtcSwitch;
    if (max_dist >= switch_at) {
        b.idx_top = static_cast<float>(common::int_floor(prev_close + kBandWidening * max_dist));
        b.idx_bottom = static_cast<float>(common::int_floor(prev_close - kBandWidening * max_dist));
    } else {
        const float half = listed ? kListedFixedHalf : kOtcFixedHalf;
        b.idx_top = prev_close + half;
        b.idx_bottom = prev_close - half;
    }
    b.idx_step =
        listed ? static_cast<float>(common::int_floor(((b.idx_top - b.idx_bottom) / 9 + 4.9f) / 10) * 10) : 1.0f;
    return b;
}

std::vector<float> price_grid_values(const IndexBand& b) {
    std::vector<float> out;
    if (!(b.idx_step > 0)) return out;
    const double multiple = common::int_floor(b.idx_bottom / b.idx_step) * b.idx_step;
    float v = static_cast<float>(common::int_floor((multiple + 0.005) * 100) / 100 + b.idx_step);
    for (; v <= b.idx_top; v += b.idx_step) out.push_back(v);
    return out;
}

OrderBand order_band(const std::vector<OrderRow>& rows) {
    OrderBand o;
    const std::size_t n = std::min<std::size_t>(rows.size(), kChartMinutes);
    // Lots per order; a minute without orders has no average.
    const auto per_order = [](double qty, double num) { return num != 0 ? static_cast<float>(qty / num) : 0.0f; };
    for (std::size_t i = 0; i < n; ++i) {
        const float prev = i == 0 ? 0.0f : static_cast<float>(rows[i - 1].ok_amt / 100);
        const float a = static_cast<float>(rows[i].ok_amt / 100) - prev;
        o.amt_step[i] = a;
        o.amt_max = std::max(o.amt_max, a);
        o.buy_avg[i] = per_order(rows[i].con_buy_qty, rows[i].con_buy_num);
        o.sell_avg[i] = per_order(rows[i].con_sale_qty, rows[i].con_sale_num);
        o.avg_max = std::max({o.avg_max, o.buy_avg[i], o.sell_avg[i]});
    }
    return o;
}

int minute_of_hhmm(std::string_view hhmm) {
    const int v = static_cast<int>(common::val(hhmm));
    return (v / 100 - 9) * 60 + v % 100;
}

MarketChartDay read_market_chart_day(std::string_view date_key, bool listed) {
    MarketChartDay day;
    day.listed = listed;
    db::Connection c = db::open_db(db::Database::comb);
    const std::string key(date_key);
    db::Rows o = c.query(std::string("select * from ") + (listed ? "day_consign" : "otc_consign") +
                             " where stk_date = ? order by stk_hhmm",
                         {key});
    while (o.next() && day.orders.size() < kChartMinutes)
        day.orders.push_back({o.real("ok_amt"), o.real("con_buy_num"), o.real("con_sale_num"), o.real("con_buy_qty"),
                              o.real("con_sale_qty")});
    db::Rows i = c.query(std::string("select stk_hhmm, cls_ms from ") + (listed ? "day_class" : "otc_class") +
                             " where stk_date = ? order by stk_hhmm",
                         {key});
    while (i.next()) day.index.push_back({minute_of_hhmm(i.text(0)), static_cast<float>(i.real(1))});
    return day;
}

void draw_time_axis(ui::Canvas& c, const PlotGeometry& g) {
    c.cls();
    c.set_draw_style(ui::DrawStyle::solid);
    c.line(g.plot_left, g.plot_top, g.plot_right, g.plot_top, ui::colors::silver);
    c.line(g.plot_left, g.plot_bottom, g.plot_right, g.plot_bottom, ui::colors::silver);
    c.set_draw_style(ui::DrawStyle::dot);
    c.line(g.plot_left, g.plot_ref_y, g.plot_right, g.plot_ref_y, kRefCyan);
    const double hour_w = (g.plot_right - g.plot_left) / 4.5;
    c.set_draw_style(ui::DrawStyle::solid);
    for (int k = 0; k <= 4; ++k)
        c.line(g.plot_left + k * hour_w, g.plot_top, g.plot_left + k * hour_w, g.plot_bottom, ui::colors::silver);
    c.line(g.plot_right, g.plot_top, g.plot_right, g.plot_bottom, ui::colors::silver);
    c.set_draw_style(ui::DrawStyle::dot);
    for (int k = 0; k <= 3; ++k) {
        const double x = g.plot_left + (k + 0.5) * hour_w;
        c.line(x, g.plot_top, x, g.plot_bottom, ui::colors::silver);
    }
    c.set_draw_style(ui::DrawStyle::solid);
    static constexpr std::pair<double, const char*> labels[] = {
        {480, "9:00"}, {1700, "10:00"}, {2950, "11:00"}, {4225, "12:00"}, {5500, "13:00"}};
    for (const auto& [x, text] : labels) c.print_at(x, g.plot_bottom + 50, text, ui::colors::white);
}

void draw_pan_chart(ui::Canvas& c, const PlotGeometry& g, const MarketChartDay& day) {
    draw_time_axis(c, g);
    const IndexBand band = index_band(day.listed, day.prev_close, day.max_dist);
    const IndexScale s = index_scale(g, band);
    const float h = static_cast<float>(g.height());

    // Price grid. A figure is left out where the previous close's label
    // would cover part of it or where it would run into the order band's
    // top figure (listed market), so neither shows as a tangle of digits.
    const int step = whole(0.25 * h / 4);
    const double order_top_label = whole(g.plot_bottom - 0.25 * h) - 60.0;
    c.set_draw_style(ui::DrawStyle::dot);
    for (float v : price_grid_values(band)) {
        const double y = s.y(v);
        c.line(g.plot_left, y, g.plot_right, y, ui::colors::silver);
        const std::string text = whole_text(v);
        const double top = y - 60, bottom = top + c.text_height(text), right = 50 + c.text_width(text);
        const bool under_ref_label = 50 < kRefLabelBox.left + kRefLabelBox.width && right > kRefLabelBox.left &&
                                     top < kRefLabelBox.top + kRefLabelBox.height && bottom > kRefLabelBox.top;
        const bool on_order_label = day.listed && step > 0 && bottom > order_top_label;
        if (!under_ref_label && !on_order_label) c.print_at(50, top, text, ui::colors::white);
    }
    c.set_draw_style(ui::DrawStyle::solid);

    // Order band grid and its scales.
    const OrderBand o = order_band(day.orders);
    const float amt_scale = o.amt_max > 0 ? 0.25f * h / o.amt_max : 0.0f;
    const float avg_scale = o.avg_max > 0 ? 0.25f * h / o.avg_max : 0.0f;
    c.set_draw_style(ui::DrawStyle::dot);
    int k = 4;
    for (int y = whole(g.plot_bottom - 0.25 * h); step > 0 && y <= g.plot_bottom; y += step, --k) {
        c.line(g.plot_left, y, g.plot_right, y, ui::colors::gray);
        // A figure too long for the margin ends before the plot, in a smaller
        // font where it needs one, rather than running over the bars.
        if (day.listed) {
            const std::string amt = whole_text(o.amt_max / 4 * k);
            if (250 + c.text_width(amt) <= g.plot_left - kLabelGap) c.print_at(250, y - 60, amt, ui::colors::red);
            else
                c.print_within(g.plot_left - kLabelGap, y - 60, amt, ui::colors::red, g.plot_left - 2 * kLabelGap,
                               true);
        }
        c.print_within(g.plot_right + 15, y - 60, whole_text(o.avg_max / 4 * k), ui::colors::yellow,
                       c.scale_width() - g.plot_right - 15);
    }
    c.set_draw_style(ui::DrawStyle::solid);

    if (day.listed)
        for (int n = 0; n < kChartMinutes; ++n)
            if (o.amt_step[static_cast<std::size_t>(n)] > 0)
                c.line(g.x_of_minute(n), g.plot_bottom - amt_scale * o.amt_step[static_cast<std::size_t>(n)],
                       g.x_of_minute(n), g.plot_bottom, ui::colors::red);

    const auto average_line = [&](const std::array<float, kChartMinutes>& avg, ui::Color colour) {
        c.set_current_x(g.plot_left);
        c.set_current_y(g.plot_bottom - avg_scale * avg[0]);
        for (int n = 1; n < kChartMinutes; ++n)
            c.line_to(g.x_of_minute(n), g.plot_bottom - avg_scale * avg[static_cast<std::size_t>(n)], colour);
    };
    average_line(o.buy_avg, ui::colors::yellow);
    average_line(o.sell_avg, ui::colors::green);

    // Index line; without an index row of the day there is no band to draw it in.
    if (day.prev_close == 0) return;
    c.set_current_x(g.plot_left);
    c.set_current_y(g.plot_ref_y);
    int prev_minute = 0;
    double prev_y = g.plot_ref_y;
    for (const IndexPoint& p : day.index) {
        const double y = s.y(p.value);
        if (p.minute - prev_minute > 1) c.line_to(g.x_of_minute(p.minute), prev_y, ui::colors::cyan);
        c.line_to(g.x_of_minute(p.minute), y, ui::colors::cyan);
        prev_minute = p.minute;
        prev_y = y;
    }
}

}  // namespace screens::market
