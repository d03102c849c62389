#pragma once
// The rule groups of the traffic light's second pass and its signal marks,
// as the steps the frame runs for every bar.

#include "chart/strategy_marks/light_frame.h"
#include "chart/strategy_marks/light_kept.h"

namespace chart {
struct ChartSettings;
struct ChartView;
struct ChartWork;
}  // namespace chart

namespace chart::strategy_marks {

// Stops, persistence and new signals.
void light_persistence(LightEngine& e, LightBar& b);
// Withdrawals against the trend, thin volume, supply and shadows.
void light_entry_filters(LightEngine& e, LightBar& b);
// Turning, filling, continuation and the review of beginning lights.
void light_context_review(LightEngine& e, LightBar& b);
// The lights painted and the triangles.
void light_bands(LightEngine& e, LightBar& b);
// The short-term marks of visible bar b.i: triangles, stars and warnings.
void draw_light_marks(LightEngine& e, LightBar& b, LightMarks& m);

// All groups, the marks writing into `m`.
LightSteps light_rule_steps(LightMarks& m);

// One run of the chart's traffic light over `bars` (the shown series) with
// the view and period of `view`, the band setting of `settings`, the
// drawing's candle flags and the marks of `work`, where it leaves what a run
// leaves for its marks; what it paints.
LightPaint run_chart_light(const ChartSettings& settings, const ChartView& view, ChartWork& work,
                           const std::vector<int>& candle_flags, SigRows& rows, const ind::ChartBarsView& bars,
                           const LightGeometry& geo, bool sensitive);

// run_chart_light on working values given as values: `left` holds what the
// window's held before and ends as the run leaves them.
LightPaint run_light_left(const ChartSettings& settings, const ChartView& view, LightLeft& left,
                          const std::vector<int>& candle_flags, SigRows& rows, const ind::ChartBarsView& bars,
                          const LightGeometry& geo, bool sensitive);

}  // namespace chart::strategy_marks
