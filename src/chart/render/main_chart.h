#pragma once
// The main-chart drawer: paints the main price pane P_main_m of the chart
// window. It fixes the view and the price scale (view.h), draws the grid,
// the highest and lowest labels, one candlestick (or close-line segment) per
// visible bar with its date label on P_mid, the ex-rights band, the marker
// column's Fibonacci bands and the holding bars, runs the selected-short and
// in/out-flow rules inside its bar loop (main_signals.h), traces the index
// monitor lines (index_monitor.h) between the two stages of the overlay
// table (overlay/overlay_table.h), then draws the user lines, the read-outs
// and the program overlay. Named steps, in this order: begin (the first
// drawing after a load draws nothing; every other starts from the marks of
// a new window, chart/frame_marks.h), view and grid, the engines before the
// bar loop, the bar loop (it clears bar_div_code and bar_mark_code of every
// drawn bar), the recent bars, the overlays after the bar loop, the index
// monitor lines, the overlays after them, the price levels, the user lines,
// the read-outs, the program overlay.
//
// The drawing goes over what the pane holds: its painter (pane_paint.h)
// first gives it its background and frame bands.
//
// Drawing never lets window events run: a timer tick, key or click waits
// until the drawing is done. A drawing asked for while one runs (by code
// that the drawing calls) is not nested: it draws nothing and leaves a
// request, which the main pane's painter serves once after its drawing by
// painting the pane again; several such requests make one repaint.
//
// A failure inside one overlay of the table ends that overlay only. Any
// other failure inside the drawing (a settings file that cannot be read, a
// series read outside its table) ends it where it stands, with what was
// drawn so far left on the pane; the exception goes to the caller. Missing
// colour files (signal.inf, ps.inf) give their default colours; a missing
// chip_alarm.inf is created with "16763647"; a full mon_marks list stops
// taking entries and the drawing goes on.

#include <functional>
#include <string>

namespace ui {
class Canvas;
}

namespace chart {

class f_pan;
struct ChartSettings;
struct ChartState;

// Draws the main pane of the window with the bar width bw (the chart's
// bar_width) from the chart state s: it reads the document and the settings
// and writes the view, the working values and the shared values its
// read-outs leave (recent_bars, the index commentary's flags). The settings
// change only for the traffic light's average-price pass, which runs with
// the light's own sub-modes and gives the settings back their own after.
void draw_main_chart(f_pan& w, ChartState& s, double& bw);

// True while a drawing of the main pane runs.
bool main_chart_drawing();

// The request for another drawing, made by a drawing asked for during one;
// taken (and cleared) by the main pane's painter.
bool take_main_chart_request();

// For tests and diagnostics: when set, called with the name of every later
// part's procedure just before the drawer calls it ("draw_ma_lines", ...),
// and with "bar_loop" when the bar loop begins and "done" at the end.
void set_main_chart_trace(std::function<void(const std::string&)> trace);

// The colours the bar loop draws each bar's candlestick with: desk items
// 21-26 (bodies, lines, outlines) and 30 (the shadow), and whether shadows
// are drawn (desk item 29 "1").
struct CandleColors {
    int rise_body, rise_line, fall_body, fall_line, shadow;
    bool rise_outline, fall_outline, shadows;
};
CandleColors candle_colors(const ChartSettings& s);

}  // namespace chart
