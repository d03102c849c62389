#pragma once
// The fixed repaint sequences of the chart window.
//   redraw_all         every change of what the chart shows ends with it: the
//                      main pane's left column, P_mid cleared, the main pane,
//                      the sub-panes' left columns, the sub-panes, then the
//                      cross-hair lines put back where they stood (cross_x,
//                      cross_y) and legend labels 5..7 emptied.
//   repaint_tec_panes  the sub-panes (left columns, then charts) alone.
//   paint_all          sixteen pane painters: P_mid first, the left
//                      columns, the charts, then the right columns.
//   place_panes        the panes of those painters placed (and kept
//                      drawn) as each painter places its own, in the same
//                      order, with nothing drawn: what a paint_all before a
//                      background pass does that is not painted over again.
//   close_min_form     takes the minute-period chooser F_minuate out of the
//                      always-on-top band and closes it (the day, week and
//                      month switches call it before they redraw).
//
// Each painter runs on its own: a failing one is reported (pane_paint.h) and
// the sequence goes on. A sequence asked for while one runs never nests: it
// runs once after the current one, however often it was asked for.

#include <functional>
#include <string>

namespace chart {

class f_pan;
struct ChartState;

// Each sequence paints window w with the chart state s, which its painters
// and drawers receive.
void redraw_all(f_pan& w, ChartState& s);
void repaint_tec_panes(f_pan& w, ChartState& s);
void paint_all(f_pan& w, ChartState& s);
void place_panes(f_pan& w, ChartState& s);
void close_min_form(f_pan& w);

// Before the painters of a sequence or a pane's repaint, and so before any
// drawing: the rows of the stock the view reaches, read when a move took it
// past those kept (trend/stock_rows.h hold_view_rows()); the drawings then
// open no database for them.
void hold_drawn_rows(f_pan& w, ChartState& s);

// A drawing outside the sequences (the key-info panel, the index board, the
// price-volume bars) run as a step of one: the trace sees its name and a
// failure is reported as a painter's. It draws what was read before it.
void drawing_step(const std::string& name, const std::function<void()>& draw);

// True while a sequence runs.
bool redraw_running();

// Runs a pane's handler for the window system's repaint of the pane like a
// sequence: a sequence asked for meanwhile runs once after it, with s.
void run_pane_repaint(f_pan& w, ChartState& s, const std::function<void()>& handler);

// For tests and diagnostics: called with the name of each step just before
// it runs ("P_main_l_Paint", "P_mid.cls", ..., "cross_hair", "legend"); a
// throw from it counts as that step failing.
void set_redraw_trace(std::function<void(const std::string&)> trace);

}  // namespace chart
