// The parabolic SAR line on the main pane.

#include "chart/osc/sar_overlay.h"

#include <algorithm>

#include "chart/osc/sub_pane_frame.h"
#include "chart/render/overlay_hooks.h"
#include "chart/render/pane_paint.h"
#include "chart/shell/f_pan.h"
#include "indicators/sar.h"
#include "ui/canvas.h"

namespace chart {

namespace {

constexpr int kLeadIn = 100;

void compute_and_draw(f_pan& w, float scale, float base) {
    const SarSettings set = read_sar_settings();
    ChartState& s = chart_state();
    if (s.end_bar == s.first_bar) return;
    if (set.n < 1 || set.step <= 0 || set.max <= 0) return;
    const int start = sar_start_bar(s.first_bar, s.end_bar, set.n);
    const ind::SarSeries r = ind::sar(disp_columns(s), start, s.end_bar, ind::SarParams{set.n, set.step, set.max});
    // A history that ends before the start bar: nothing to draw or keep.
    if (r.size() == 0) return;
    for (int i = 0; i < r.size(); ++i) {
        const ind::SarStop& x = r.stops[static_cast<std::size_t>(i)];
        sar_cell(s, i + 1, 0) = x.sell;
        sar_cell(s, i + 1, 1) = x.buy;
    }
    sar_cell(s, kSarPairs - 2, 1) = static_cast<float>(set.legend);
    sar_cell(s, kSarPairs - 1, 0) = static_cast<float>(s.end_bar - start + 1);
    sar_cell(s, kSarPairs - 1, 1) = static_cast<float>(set.n);

    ui::Canvas& pane = w.P_main_m;
    const double H = pane.scale_height();
    const PaneGeometry geo = pane_geometry(s, pane.scale_width());
    const auto y = [&](float v) { return H - 20 - (double(v) - base) * scale; };
    for (int i = std::max(s.first_bar - 1, start + 1); i <= s.end_bar; ++i) {
        const int m = i - start + 1;
        const float sell = sar_cell(s, m, 0), buy = sar_cell(s, m, 1);
        // A reversal bar carries the old run's line into the stop it crossed.
        int slot = -1;
        if (buy == 0 && sell > 0) slot = 0;
        else if (sell == 0 && buy > 0) slot = 1;
        else if (sell > 0 && buy > 0) slot = sar_cell(s, m - 1, 1) > 0 ? 1 : 0;
        if (slot < 0 || sar_cell(s, m - 1, slot) <= 0) continue;
        const double x = geo.x(i);
        pane.line(x - geo.pitch, y(sar_cell(s, m - 1, slot)), x, y(sar_cell(s, m, slot)), set.line);
    }
}

}  // namespace

float& sar_cell(ChartState& s, int pair, int slot) { return s.sar_buf[static_cast<std::size_t>(2 * pair + slot)]; }

SarSettings read_sar_settings() {
    const char* file = "sar.inf";
    const auto f = read_settings_fields(file, 5);
    return {settings_int16(f[0], file), settings_single(f[1], file), settings_single(f[2], file),
            settings_colour(f[3], file), settings_colour(f[4], file)};
}

int sar_start_bar(int first_bar, int end_bar, int n) {
    const int start = std::max(first_bar - kLeadIn, n);
    // end_bar's next bar takes pair end_bar - start + 2.
    return std::max(start, end_bar + 2 - kSarBarPairs);
}

// A failure (a missing or damaged sar.inf) ends the SAR alone: the drawer
// goes on with the overlays after it.
void draw_sar(f_pan& w, float& main_scale, float& main_base) {
    paint_step("draw_sar", [&] { compute_and_draw(w, main_scale, main_base); });
}

}  // namespace chart
