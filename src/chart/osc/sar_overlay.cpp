// The parabolic SAR line on the main pane.

#include "chart/osc/sar_overlay.h"

#include <algorithm>

#include "chart/frame_marks.h"
#include "chart/osc/sub_pane_frame.h"
#include "chart/overlay/overlay_frame.h"
#include "chart/render/overlay_hooks.h"
#include "common/numbers.h"
#include "data/db/folders.h"
#include "indicators/sar.h"
#include "settings_files/indicator_files.h"
#include "ui/canvas.h"

namespace chart {

namespace {

constexpr int kLeadIn = 100;

}  // namespace

void compute_sar(const ChartDocument&, const ChartSettings&, const ChartView& v, FrameMarks& marks) {
    SarMarks& m = marks.sar;
    m.segments.clear();
    const settings_files::SarSettings set =
        settings_files::read_sar_settings(db::folders().native_data_file(settings_files::kSarFile));
    if (v.end_bar == v.first_bar) return;
    if (set.n < 1 || set.step <= 0 || set.max <= 0) return;
    const int start = sar_start_bar(v.first_bar, v.end_bar, set.n);
    const ind::SarSeries r = ind::sar(disp_columns(v), start, v.end_bar, ind::SarParams{set.n, set.step, set.max});
    // A history that ends before the start bar: nothing to draw or keep.
    if (r.size() == 0) return;
    for (int i = 0; i < r.size(); ++i) {
        const ind::SarStop& x = r.stops[static_cast<std::size_t>(i)];
        sar_cell(m, i + 1, 0) = x.sell;
        sar_cell(m, i + 1, 1) = x.buy;
    }
    sar_cell(m, kSarPairs - 2, 1) = static_cast<float>(set.legend);
    sar_cell(m, kSarPairs - 1, 0) = static_cast<float>(v.end_bar - start + 1);
    sar_cell(m, kSarPairs - 1, 1) = static_cast<float>(set.n);

    const double H = marks.pane_height;
    const PaneGeometry geo = pane_geometry(v, marks.pane_width);
    const float scale = v.main_scale, base = v.main_base;
    const auto y = [&](float value) { return H - 20 - (double(value) - base) * scale; };
    for (int i = std::max(v.first_bar - 1, start + 1); i <= v.end_bar; ++i) {
        const int k = i - start + 1;
        const float sell = sar_cell(m, k, 0), buy = sar_cell(m, k, 1);
        // A reversal bar carries the old run's line into the stop it crossed.
        int slot = -1;
        if (buy == 0 && sell > 0) slot = 0;
        else if (sell == 0 && buy > 0) slot = 1;
        else if (sell > 0 && buy > 0) slot = sar_cell(m, k - 1, 1) > 0 ? 1 : 0;
        if (slot < 0 || sar_cell(m, k - 1, slot) <= 0) continue;
        const double x = geo.x(i);
        m.segments.push_back({x - geo.pitch, y(sar_cell(m, k - 1, slot)), x, y(sar_cell(m, k, slot)), set.line});
    }
}

void paint_sar(ui::Canvas& pane, const ChartView&, const FrameMarks& marks) {
    for (const ui::Canvas::Segment& g : marks.sar.segments) pane.line(g.x1, g.y1, g.x2, g.y2, g.color);
}

float& sar_cell(SarMarks& m, int pair, int slot) { return m.sar_buf[static_cast<std::size_t>(2 * pair + slot)]; }
float sar_cell(const SarMarks& m, int pair, int slot) { return m.sar_buf[static_cast<std::size_t>(2 * pair + slot)]; }

int sar_start_bar(int first_bar, int end_bar, int n) {
    const int start = std::max(first_bar - kLeadIn, n);
    // end_bar's next bar takes pair end_bar - start + 2.
    return std::max(start, end_bar + 2 - kSarBarPairs);
}

}  // namespace chart
