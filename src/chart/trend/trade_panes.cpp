// The number-of-trades and average-lots panes.

#include "chart/trend/trade_panes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "chart/chart_state.h"
#include "chart/osc/sub_pane_frame.h"
#include "chart/trend/qty_pane.h"
#include "indicators/single.h"
#include "ui/canvas.h"
#include "ui/palette.h"

namespace chart {

float lots_per_trade(float volume, float trades) {
    if (!(trades > 0)) return 0;
    return ind::single(std::floor(double(volume) / trades * 100) / 100);
}

namespace {

// One bar per bar from first_bar - 1 to end_bar of `value(a)`, coloured by
// `colour`, with the legend rows of the volume family.
template <typename Value>
void draw_count_pane(f_pan& w, ChartState& s, int p, const char* title, int kind, ui::Color colour, Value value) {
    const auto c = qty_colours(read_settings_fields("qty.inf", 6));
    auto pane = sub_pane(w, s, s, p);
    if (!pane) return;
    const auto span = qty_span(s);
    if (!span) return;
    const int first = span->first, last = span->last;
    std::vector<float> rows;
    float highest = 0;
    for (int a = first; a <= last; ++a) {
        rows.push_back(value(s, a));
        highest = std::max(highest, rows.back());
    }
    const QtyBand band = qty_band(*pane, highest);
    set_pane_scale(s, p, band.v);
    const int base = tec_base_line(p);
    store_tec_line(s, base, rows);
    for (const int line : {base + 1, base + 2}) tec_cell(s, kTecCountRow, line) = float(rows.size());
    tec_cell(s, kTecCountRow + 1, base) = 0;
    tec_cell(s, kTecCountRow + 2, base) = 0;
    for (int k = 0; k < 3; ++k) tec_cell(s, kTecCountRow + 3 + k, base) = float(c[static_cast<std::size_t>(3 + k)]);
    tec_cell(s, kTecKindRow, base) = float(kind);
    draw_qty_frame(*pane, band, title, ref_line_colour(s));

    ui::Canvas& mid = *pane->mid;
    const ui::Color fill = kind == legend::lots ? c[0] : colour;
    for (int a = first; a <= last; ++a) {
        const double xl = pane->geo.left(a);
        mid.filled_box(xl, band.v.y(rows[static_cast<std::size_t>(a - first)]), xl + pane->geo.body, band.v.y(0), fill);
    }
}

}  // namespace

void draw_trades_pane(f_pan& w, ChartState& s, int p) {
    draw_count_pane(w, s, p, "成交筆數", legend::trades, ui::colors::orange,
                    [](const ChartState& s, int a) { return s.disp_series(a, col::disp_trades); });
}

void draw_lots_pane(f_pan& w, ChartState& s, int p) {
    draw_count_pane(w, s, p, "平均張數", legend::lots, 0, [](const ChartState& s, int a) {
        return lots_per_trade(s.disp_series(a, col::volume), s.disp_series(a, col::disp_trades));
    });
}

}  // namespace chart
