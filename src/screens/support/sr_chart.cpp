#include "screens/support/sr_chart.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/format.h"
#include "common/numbers.h"
#include "ui/palette.h"

namespace screens::support {

namespace {

// The date number's digits: six for ROC years below 100, seven from 100 on.
long date_digits(float date_number) { return std::lround(double(date_number)); }

}  // namespace

int sr_grid_step(float range) {
    if (range < 15) return 1;
    if (range < 50) return 5;
    if (range < 150) return 10;
    if (range < 300) return 20;
    if (range < 500) return 40;
    return 50;
}

int month_key(float date_number) { return static_cast<int>(date_digits(date_number) / 100); }

std::string month_label(float date_number) {
    const int key = month_key(date_number);
    std::string month = std::to_string(key % 100);
    if (month.size() < 2) month.insert(0, "0");
    return std::to_string(key / 100) + "/" + month;
}

void draw_sr_grid(const SrChartAreas& a, const ChartGeometry& g) {
    const int step = sr_grid_step(g.range);
    const double first = common::round_even(std::floor(g.base / step) * step);
    const double last = common::round_even(1.1 * g.range + g.base);
    a.chart.set_draw_width(1);
    a.chart.set_draw_style(ui::DrawStyle::dot);
    for (double v = first; v <= last; v += step) {
        const float y = g.y(v);
        a.chart.line(0, y, g.W, y, ui::colors::gray);
        // A figure too wide for the scale stands from its right edge instead.
        const std::string text = common::format_number(v, "##0.00");
        const double x = std::max(0.0, std::min(220.0, a.scale.scale_width() - a.scale.text_width(text) - 30));
        a.scale.print_at(x, y - 100, text, ui::colors::black);
    }
    a.chart.set_draw_style(ui::DrawStyle::solid);
}

void draw_sr_candles(ui::Canvas& c, const SrBars& bars, int first_slot, long vol_max, const ChartGeometry& g) {
    const double factor = vol_max > 0 ? g.H / 4 / vol_max : 0;
    const double b = g.body_w;
    int key = month_key(bars[first_slot][col_date]);
    for (int i = first_slot; i <= kSrSlots; ++i) {
        const SrBar& bar = bars[i];
        const double x = g.X(i);
        c.set_draw_width(1);
        if (month_key(bar[col_date]) != key) {
            key = month_key(bar[col_date]);
            c.line(x - 30, 0, x - 30, g.H, ui::colors::silver);
            c.print_at(x - 220, 50, month_label(bar[col_date]), ui::colors::gray);
        }
        c.box(x, g.H - bar[col_volume] * factor, x + b, g.H, ui::colors::orchid);
        c.set_draw_width(2);
        const ui::Color colour = bar[col_close] > bar[col_open]   ? ui::market::rise
                                 : bar[col_close] < bar[col_open] ? ui::market::fall
                                                                  : ui::colors::royal_blue;
        c.line(x + b / 2, g.y(bar[col_high]), x + b / 2, g.y(bar[col_low]), colour);
        c.box(x, g.y(bar[col_open]), x + b, g.y(bar[col_close]), colour);
    }
    c.set_draw_width(1);
}

std::vector<double> spread_tags(std::vector<double> tops, double height, double bottom) {
    std::vector<std::size_t> order(tops.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t p, std::size_t q) { return tops[p] < tops[q]; });
    // Down from the top, each tag below the one above it; then, where the
    // last ones ran past the bottom, up from there.
    for (std::size_t k = 1; k < order.size(); ++k)
        tops[order[k]] = std::max(tops[order[k]], tops[order[k - 1]] + height);
    for (std::size_t k = order.size(); k-- > 0;) {
        const double limit = k + 1 < order.size() ? tops[order[k + 1]] - height : bottom - height;
        tops[order[k]] = std::min(tops[order[k]], limit);
    }
    return tops;
}

void draw_sr_lines(const SrChartAreas& a, const SrDetection& d, const ChartGeometry& g) {
    a.chart.set_draw_width(1);
    std::vector<double> tops;
    for (const SrLine& l : d.lines) {
        const bool res = l.kind == LineKind::resistance;
        a.chart.line(l.from.x, l.from.y, g.x_end, l.y_end, res ? ui::colors::blue : ui::colors::red);
        tops.push_back(l.y_end - 50);
    }
    // Close prices keep their tags apart, each as near its line as the others let it.
    tops = spread_tags(std::move(tops), a.prices.text_height(), a.prices.scale_height());
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        const SrLine& l = d.lines[i];
        const ui::Color tag = l.kind == LineKind::resistance ? ui::colors::dark_green : ui::colors::red;
        a.prices.print_at(100, tops[i], common::format_number(l.price, "##0.00"), tag);
    }
}

}  // namespace screens::support
