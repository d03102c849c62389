// The volume pane.

#include "chart/trend/qty_pane.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "chart/chart_state.h"
#include "chart/osc/sub_pane_frame.h"
#include "common/numbers.h"
#include "indicators/chart_math.h"
#include "indicators/single.h"
#include "indicators/sma.h"
#include "ui/canvas.h"

namespace chart {

std::int64_t qty_ref_step(double highest) {
    return ind::lead_digit_round(static_cast<long long>(std::floor(highest / 2)));
}

QtyBand qty_band(const SubPane& pane, float highest) {
    QtyBand b;
    b.step = qty_ref_step(highest);
    b.top = ind::single(double(highest) + 0.2 * highest);
    const float bottom = ind::single(0 - 0.05 * b.top);
    b.v = value_band(pane.H, pane.H1, b.top, bottom);
    return b;
}

void draw_qty_frame(SubPane& pane, const QtyBand& band, const char* title, ui::Color ref) {
    draw_pane_axis(pane, "C", title);
    set_pane_style(pane);
    if (band.step > 0) {
        RefLabels printed;
        const auto height = [&](double level) { return common::round_even((level - band.v.base) * band.v.scale); };
        for (double level = double(band.step); level <= band.top; level += double(band.step))
            printed.heights.push_back(height(level));
        for (double level = double(band.step); level <= band.top; level += double(band.step))
            draw_ref_line(pane, static_cast<std::int32_t>(level), height(level), ref, &printed);
    }
    reset_pane_style(pane);
}

std::optional<QtySpan> qty_span(const ChartView& s) {
    const QtySpan span{std::max(s.first_bar - 1, 1), std::min(s.end_bar, s.last_bar)};
    if (span.last - span.first > kMaxSpan) return std::nullopt;
    return span;
}

std::array<ui::Color, 6> qty_colours(const std::vector<std::string>& fields) {
    std::array<ui::Color, 6> c{};
    for (std::size_t i = 0; i < c.size(); ++i) c[i] = settings_colour(fields.at(i), "qty.inf");
    return c;
}

void draw_qty_pane(f_pan& w, ChartState& s, int p) {
    const char* file = "qty.inf";
    const auto f = read_settings_fields(file, 10);
    const std::array<ui::Color, 6> c = qty_colours(f);
    const auto period = [&](std::size_t k) { return f[6 + 2 * k] == "1" ? settings_int16(f[7 + 2 * k], file) : 0; };
    const std::array<int, 2> len{period(0), period(1)};
    auto pane = sub_pane(w, s, s, p);
    if (!pane) return;

    // Compute.
    const auto span = qty_span(s);
    if (!span) return;
    const int first = span->first, last = span->last;
    const ind::BarColumns bars = disp_columns(s);
    std::vector<float> volume;
    float highest = 0;
    for (int a = first; a <= last; ++a) {
        const float v = bars.volume[static_cast<std::size_t>(a)];
        volume.push_back(v);
        highest = std::max(highest, v);
    }
    std::array<std::vector<float>, 2> avg;
    for (std::size_t k = 0; k < 2; ++k)
        if (len[k] > 0) avg[k] = ind::sma(bars.volume, first, last, {.n = len[k], .lowest = 1, .zero_through = len[k]});
    const QtyBand band = qty_band(*pane, highest);
    const ValueScale& v = band.v;

    set_pane_scale(s, p, v);
    const int base = tec_base_line(p);
    store_tec_line(s, base, volume);
    for (std::size_t k = 0; k < 2; ++k)
        if (len[k] > 0) store_tec_line(s, base + 1 + static_cast<int>(k), avg[k]);
    for (int r = 0; r < 5; ++r)
        tec_cell(s, kTecCountRow + 1 + r, base) =
            r < 2 ? float(len[static_cast<std::size_t>(r)]) : float(c[static_cast<std::size_t>(r + 1)]);
    tec_cell(s, kTecKindRow, base) = legend::volume;
    draw_qty_frame(*pane, band, "成交量", ref_line_colour(s));

    // Paint: the bar, then the averages, bar by bar, in one call.
    const double half = pane->geo.body / 2.0;
    std::array<double, 2> prev{};
    for (std::size_t k = 0; k < 2; ++k)
        if (!avg[k].empty()) prev[k] = v.y(avg[k][0]);
    std::vector<ui::Canvas::Figure> figures;
    figures.reserve(3 * volume.size());
    std::vector<double> lefts(volume.size());
    pane->geo.lefts(first, lefts.size(), lefts.data());
    for (int a = first; a <= last; ++a) {
        const auto i = static_cast<std::size_t>(a - first);
        const double xl = lefts[i];
        const float o = bars.open[static_cast<std::size_t>(a)], cl = bars.close[static_cast<std::size_t>(a)];
        figures.push_back({xl, v.y(volume[i]), xl + pane->geo.body, v.y(0),
                           cl > o   ? c[0]
                           : cl < o ? c[1]
                                    : c[2],
                           true});
        for (std::size_t k = 0; k < 2; ++k) {
            if (avg[k].empty()) continue;
            const double y = v.y(avg[k][i]);
            figures.push_back({xl - pane->geo.pitch + half, prev[k], xl + half, y, c[4 + k], false});
            prev[k] = y;
        }
    }
    pane->mid->figures(figures);
}

}  // namespace chart
