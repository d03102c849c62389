// The traffic light as the main-chart drawer runs it: the engine over the
// shown series and view, its paint put on P_main_m, and what it leaves for
// the marks kept in the chart state.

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

LightPaint run_chart_light(ChartState& s, SigRows& rows, const ind::ChartBarsView& bars, const LightGeometry& geo,
                           bool sensitive) {
    LightEngine e{.bars = bars,
                  .geo = geo,
                  .first_bar = s.first_bar,
                  .end_bar = s.end_bar,
                  .light_band_on = s.pan5_mode,
                  .sensitive = sensitive,
                  .run = LightRun(kDispRows),
                  .sig_rows = rows,
                  .paint = {},
                  .last_mark_dir = s.last_mark_dir,
                  .vol20_list = s.vol20_list,
                  .above_ma_count = s.above_ma_count,
                  .below_ma_count = s.below_ma_count,
                  .last_ma_slope = s.last_ma_slope,
                  .period_mode = s.period_mode};
    e.run_light(s.candle_flags, light_rule_steps(s.light_marks));
    return std::move(e.paint);
}

}  // namespace strategy_marks

void draw_light(f_pan& w, FrameMarks& marks, float& main_scale, float& main_base, double&) {
    ChartState& s = chart_state();
    if (!strategy_marks::light_runs(s.light_on, s.light_mode, s.period_mode)) return;
    const SignalBars sb = signal_bars(s);
    // The candle pass judged the drawn bars; the first pass starts three
    // bars before them.
    for (int i = std::max(s.first_bar - 3, 1); i < s.first_bar; ++i)
        s.candle_flags[static_cast<std::size_t>(i)] = candle_signals(sb.bars, i, s.end_bar).flags();

    ui::Canvas& pane = w.P_main_m;
    const strategy_marks::LightGeometry geo = strategy_marks::main_pane_geometry(s, pane, main_scale, main_base);
    strategy_marks::paint_light(pane,
                                strategy_marks::run_chart_light(s, marks.sig_rows, sb.bars, geo, w.light_sensitive()));
}

}  // namespace chart
