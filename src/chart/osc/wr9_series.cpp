// The 9-bar Williams %R of the visible bars (calc_wr9_series).

#include <algorithm>

#include "chart/chart_state.h"
#include "chart/osc/sub_pane_frame.h"
#include "chart/render/overlay_hooks.h"
#include "indicators/kd.h"

namespace chart {

void calc_wr9_series(const ChartView& view, ChartWork& work) {
    const int first = std::max(view.first_bar, 0), last = std::min(view.end_bar, view.last_bar);
    work.wr9_series.assign(static_cast<std::size_t>(std::max(last - first + 1, 0)), 50.0f);
    if (last <= first) return;
    // Windows start at bar 1; bars without a whole window keep 50, and a flat
    // window keeps the value before it.
    const ind::WrParams p{.n = 9, .seed = 50};
    const ind::WrSeries wr = ind::wr(disp_columns(view), std::max(first + 1, p.n), last, p);
    for (int k = 0; k < wr.size(); ++k) work.wr9_series[static_cast<std::size_t>(wr.first + k - first)] = wr.wr[k];
}

}  // namespace chart
