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
#include "chart/overlay/kept_overlays.h"
#include "chart/strategy_marks/light_frame.h"
#include "chart/strategy_marks/light_kept.h"
#include "chart/strategy_marks/light_paint.h"
#include "chart/strategy_marks/light_rules.h"

namespace chart {

namespace strategy_marks {

LightPaint run_light_left(const ChartSettings& settings, const ChartView& view, LightLeft& left,
                          const std::vector<int>& candle_flags, SigRows& rows, const ind::ChartBarsView& bars,
                          const LightGeometry& geo, bool sensitive) {
    LightMarks marks;
    marks.kjd_list = std::move(left.kjd_list.value);
    marks.cci_list = std::move(left.cci_list.value);
    marks.star_pending = left.star_pending;
    LightEngine e{.bars = bars,
                  .geo = geo,
                  .first_bar = view.first_bar,
                  .end_bar = view.end_bar,
                  .light_band_on = settings.pan5_mode,
                  .sensitive = sensitive,
                  .run = LightRun(kDispRows),
                  .sig_rows = rows,
                  .paint = {},
                  .last_mark_dir = left.last_mark_dir,
                  .vol20_list = left.vol20_list.value,
                  .above_ma_count = left.above_ma_count,
                  .below_ma_count = left.below_ma_count,
                  .last_ma_slope = left.last_ma_slope.value,
                  .period_mode = view.period_mode};
    e.run_light(candle_flags, light_rule_steps(marks));
    left.kjd_list.value = std::move(marks.kjd_list);
    left.cci_list.value = std::move(marks.cci_list);
    left.star_pending = marks.star_pending;
    return std::move(e.paint);
}

LightPaint run_chart_light(const ChartSettings& settings, const ChartView& view, ChartWork& work,
                           const std::vector<int>& candle_flags, SigRows& rows, const ind::ChartBarsView& bars,
                           const LightGeometry& geo, bool sensitive) {
    LightLeft left = light_left(work);
    LightPaint paint = run_light_left(settings, view, left, candle_flags, rows, bars, geo, sensitive);
    leave_light(left, work);
    return paint;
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
    strategy_marks::paint_light(
        pane, strategy_marks::kept_chart_light(work.kept_overlays.get().light, settings, view, work, marks.candle_flags,
                                               marks.sig_rows, bars, geo, w.light_sensitive()));
}

}  // namespace chart
