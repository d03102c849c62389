#include "chart/overlay/overlay_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "chart/osc/sub_pane_frame.h"
#include "common/numbers.h"
#include "indicators/single.h"
#include "ui/canvas.h"

namespace chart {

OverlayBars overlay_bars(const ChartView& v) {
    OverlayBars b;
    b.last_bar = std::clamp(v.last_bar, 0, kDispRows - 1);
    b.view = ind::bars_view(disp_columns(v), b.last_bar);
    b.mark = ind::SeriesColumn(v.disp_series.col(col::mark), b.last_bar + 1);
    return b;
}

OverlayColumns::OverlayColumns(const ChartView& v, int end_bar) {
    const ind::BarColumns all = disp_columns(v);
    const int rows = std::min(end_bar + 3, all.size());
    const int data = std::min(v.last_bar + 1, rows);
    // The bars' rows, then 0 up to the last row.
    auto copy = [&](std::span<const float> from, std::vector<float>& to) {
        to.reserve(static_cast<std::size_t>(rows));
        to.assign(from.begin(), from.begin() + std::max(data, 0));
        to.resize(static_cast<std::size_t>(rows), 0.0f);
    };
    copy(all.open, open);
    copy(all.high, high);
    copy(all.low, low);
    copy(all.close, close);
    copy(all.change, change);
    copy(all.volume, volume);
    cols = {open, high, low, close, change, volume};
}

TenBarVolume ten_bar_volume(const OverlayBars& b, int i) {
    std::array<float, 10> v;
    const ind::SeriesColumn& volume = b.view.volume;
    if (i >= 9 && i < volume.rows) {
        // Every row of the window in the column.
        for (int k = 0; k < 10; ++k) v[static_cast<std::size_t>(k)] = volume[i - 9 + k];
    } else {
        for (int k = 0; k < 10; ++k) v[static_cast<std::size_t>(k)] = b.volume(i - 9 + k);
    }
    // Volumes of whole numbers below 2^31 (as they come) leave every partial
    // sum whole: rounding it changes nothing.
    bool whole = true;
    for (const float x : v)
        whole = whole && x >= 0 && x < 0x1p31f && static_cast<float>(static_cast<std::int32_t>(x)) == x;
    TenBarVolume out;
    double sum = 0, rest = 0;
    int count = 0;
    // Partial sums rounded by `round` (whole volumes sum to whole numbers).
    const auto walk = [&](auto round) {
        for (const float x : v) sum = round(sum + x);
        out.mean = common::round_even(sum / 10);
        const float spike = ind::single(2.5 * out.mean);
        for (const float x : v) {
            if (x >= spike) continue;
            rest = round(rest + x);
            ++count;
        }
    };
    if (whole) walk([](double s) { return s; });
    else walk(common::round_even);
    if (count > 0) out.calm = common::round_even(rest / count);
    return out;
}

OverlayFrame overlay_frame(const ChartView& v, double width, double height, float main_scale, float main_base) {
    OverlayFrame f;
    f.view.width = width;
    f.view.height = height;
    f.view.spacing = bar_spacing(v.bar_width);
    f.view.body = body_width(v.bar_width, v.x_scale);
    f.view.end_bar = v.end_bar;
    f.view.right_blank = v.right_blank;
    f.view.main_scale = main_scale;
    f.view.main_base = main_base;
    f.first_bar = v.first_bar;
    f.end_bar = v.end_bar;
    f.last_bar = std::clamp(v.last_bar, 0, kDispRows - 1);
    f.start = std::max(v.first_bar - 3, 1);
    f.pitch = static_cast<int>(common::round_even(f.view.spacing));
    return f;
}

OverlayFrame overlay_frame(ui::Canvas& pane, const ChartView& v, float main_scale, float main_base) {
    return overlay_frame(v, pane.scale_width(), pane.scale_height(), main_scale, main_base);
}

void draw_glyph(ui::Canvas& pane, double x, double y, const std::string& glyph, ui::Color c) {
    pane.set_fore_color(c);
    pane.pset(x, y, c);
    pane.print_at(x, y, glyph, c);
}

void draw_glyph(ui::Canvas& pane, const OverlayGlyph& g) { draw_glyph(pane, g.x, g.y, g.glyph, g.colour); }

float overlay_ratio_single(double a, double b) { return ind::single(overlay_ratio(a, b)); }

double overlay_ratio(double a, double b) {
    if (b == 0) throw std::domain_error("division by zero");
    return a / b;
}

void add_bar_code(std::vector<int>& codes, int bar, int add) {
    int& code = codes.at(static_cast<std::size_t>(bar));
    const int next = code + add;
    if (next > std::numeric_limits<std::int16_t>::max()) throw std::overflow_error("bar code out of range");
    code = next;
}

}  // namespace chart
