#pragma once
// The strategy program on the chart window: the platform's side of the
// chart's program host (chart/notes/program_overlay.h) and the hand-over of
// a run's output into the chart's result block.
//
// A run for the chart leaves the platform as it found it: the stock's bars
// in the scan universe, which bars count as the newest, the last scan's
// hits, and the back-test area's trades and figures; it performs no outside
// action (files, programs, messages) and lets no window event run meanwhile
// (it runs inside the chart's drawing).

#include "chart/notes/program_overlay.h"
#include "strategy/platform/single_stock_run.h"

namespace chart {
class f_pan;
}  // namespace chart

namespace strategy::platform {

ChartGeometry chart_geometry_of(const chart::ProgramGeometry& g);

// The run's markers, shown values, drawing objects (sub-pane objects already
// in twips), texts and pane titles into the chart (chart::show_program_result);
// the object counts into script_chart_flags. The texts keep their numbers:
// entry 0 stays empty. The platform reaches the chart's state only through
// these two.
void fill_chart_result(const RunBlock& b, chart::f_pan& w);
// No markers, values or objects (a run that could not take place).
void clear_chart_result(chart::f_pan& w);

// Fills chart::program_host() with the platform window's operations.
void register_chart_host();

}  // namespace strategy::platform
