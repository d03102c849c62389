// The AO pane.

#include "chart/trend/ao_pane.h"

#include <algorithm>
#include <filesystem>

#include "chart/chart_state.h"
#include "chart/osc/sub_pane_frame.h"
#include "chart/render/chart_helpers.h"
#include "indicators/ao.h"
#include "ui/canvas.h"
#include "ui/palette.h"

namespace chart {

void draw_ao_pane(f_pan& w, ChartState& s, int p) {
    const char* file = "ao.inf";
    ind::AoParams ap;  // 5 and 34 while the data folder has no ao.inf
    if (std::filesystem::exists(data_file(file))) {
        const auto f = read_settings_fields(file, 2);
        ap.p1 = settings_int16(f[0], file);
        ap.p2 = settings_int16(f[1], file);
    }
    auto pane = sub_pane(w, s, s, p);
    if (!pane) return;
    if (s.end_bar - s.first_bar > 850) return;
    const int lowest = ind::ao_lowest(ap);
    const int first = fit_first_row(std::max(s.first_bar - ap.p2, lowest), lowest, s.end_bar);
    const ind::AoSeries a = ind::ao(disp_columns(s), first, s.end_bar, ap);

    float hi = a.before, lo = a.before;
    for (const float x : a.ao) hi = std::max(hi, x), lo = std::min(lo, x);
    const double margin = 0.05 * (double(hi) - lo);
    const ValueScale v = value_band(pane->H, pane->H1, hi + margin, lo - margin);
    set_pane_scale(s, p, v);
    draw_pane_axis(*pane, "C", "ＡＯ");
    const int zero[] = {0};
    draw_ref_lines(*pane, v, zero);

    const int base = tec_base_line(p);
    store_tec_line(s, base, a.ao);
    tec_cell(s, kTecCountRow, base) = float(std::max(a.size(), 2));
    tec_cell(s, kTecCountRow + 1, base) = float(ap.p1);
    tec_cell(s, kTecCountRow + 2, base) = float(ap.p2);
    tec_cell(s, kTecKindRow, base) = legend::ao;

    ui::Canvas& mid = *pane->mid;
    const double half = pane->geo.body / 2.0;
    for (int r = 2; r < a.size(); ++r) {
        const auto i = static_cast<std::size_t>(r);
        const double x = pane->geo.x(a.first + r);
        const ui::Color c = a.ao[i - 1] > a.ao[i - 2] ? ui::colors::dark_green : ui::colors::red;
        mid.filled_box(x - half, v.y(a.ao[i]), x + half, v.y(0), c);
    }
}

}  // namespace chart
