// The traffic light as the main-chart drawer runs it: the engine over the
// shown series and view, its paint put on P_main_m, and what it leaves for
// the marks kept in the window's working values.

#include <algorithm>
#include <utility>

#include "chart/chart_state.h"
#include "chart/frame_marks.h"
#include "chart/render/main_signals.h"
#include "chart/render/overlay_hooks.h"
#include "chart/shell/f_pan.h"
#include "chart/strategy_marks/light_frame.h"
#include "chart/strategy_marks/light_paint.h"
#include "chart/strategy_marks/light_rules.h"

namespace chart {

namespace strategy_marks {

LightPaint run_chart_light(const ChartSettings& settings, const ChartView& view, ChartWork& work,
                           const std::vector<int>& candle_flags, SigRows& rows, const ind::ChartBarsView& bars,
                           const LightGeometry& geo, bool sensitive) {
    LightEngine e{.bars = bars,
                  .geo = geo,
                  .first_bar = view.first_bar,
                  .end_bar = view.end_bar,
                  .light_band_on = settings.pan5_mode,
                  .sensitive = sensitive,
                  .run = LightRun(kDispRows),
                  .sig_rows = rows,
                  .paint = {},
                  .last_mark_dir = work.last_mark_dir,
                  .vol20_list = work.vol20_list,
                  .above_ma_count = work.above_ma_count,
                  .below_ma_count = work.below_ma_count,
                  .last_ma_slope = work.last_ma_slope,
                  .period_mode = view.period_mode};
    e.run_light(candle_flags, light_rule_steps(work.light_marks));
    return std::move(e.paint);
}

}  // namespace strategy_marks

void draw_light(f_pan& w, const ChartSettings& settings, const ChartView& view, ChartWork& work, FrameMarks& marks,
                float& main_scale, float& main_base, double&) {
    if (!strategy_marks::light_runs(settings.light_on, settings.light_mode, view.period_mode)) return;
    const ind::ChartBarsView bars = strategy_marks::view_bars(view);
    // The candle pass judged the drawn bars; the first pass starts three
    // bars before them.
    for (int i = std::max(view.first_bar - 3, 1); i < view.first_bar; ++i)
        marks.candle_flags[static_cast<std::size_t>(i)] = candle_signals(bars, i, view.end_bar).flags();

    ui::Canvas& pane = w.P_main_m;
    const strategy_marks::LightGeometry geo = strategy_marks::main_pane_geometry(view, pane, main_scale, main_base);
    strategy_marks::paint_light(pane, strategy_marks::run_chart_light(settings, view, work, marks.candle_flags,
                                                                      marks.sig_rows, bars, geo, w.light_sensitive()));
}

}  // namespace chart
