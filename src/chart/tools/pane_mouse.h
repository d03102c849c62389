#pragma once
// The mouse on the chart's panes (handlers of f_pan in pane_mouse.cpp).
//
// Main pane press: ten tests in a fixed order, each acting when its
// condition holds (button 1 left / 2 right, the whole Shift mask):
//    1 right, cross-hair on          the debug text panel F_debug on / off
//    2 left + Ctrl, cross-hair on    lock click: open, high, low, close, off
//    3 left, line tool on            a line point (tools/user_lines.h)
//    4 right, line tool, point 1 set the started line is cancelled
//    5 left, no line / range tool    a scroll drag starts
//    6 left, 分價分量 on, days        a price-volume range starts
//    7 left, range tool on, days     a history / power range starts
//    8, 9 left, golden section       its second or first level
//   10 left, Fibonacci tool          the day marks from the cursor bar
// Release: the scroll drag scrolls the view by whole bar pitches; a range
// hands its bars to the price-volume distribution, the power chart F_trade1
// or (at most 10 bars) the history comparison F_hist_result through
// app::shell().range_dates (date keys, earlier first) and range_bars.
// Move: the cross-hair, and the XOR band of a drag.
//
// The bar under the cross-hair is end_bar + right_blank - cursor_bar + 1;
// the range tools take it within 1..last_bar, so a range never reads a row
// past the series.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace chart {

struct ChartState;
struct ChartView;

// The bar under the cross-hair within 1..last_bar (1 for an empty series).
int cursor_series_bar(const ChartState& s);

// The date key of bar `bar` of disp_series ("A30520" for 1030520).
std::string date_key_of_bar(const ChartView& s, int bar);

// A scroll drag of d twips (release x - press x): nothing when |d| is below
// the rounded bar pitch a; else Int(d / a) bars, later bars for a drag to the
// left (filling the blank places right of the last bar, at most Int(50 /
// bar_width)), earlier ones for a drag to the right (blank places first;
// end_bar not below 15). True when the view moved.
bool drag_scroll(ChartState& s, int d);

// fib.inf: 16 day counts, then the colours of the marks' lines and numbers.
// What the file lacks (or all of it, for a missing or unreadable file) keeps
// the defaults 1, 2, 3, 5 .. 1597 and 65535, 255; `complete` says whether
// the file held all eighteen values.
struct FibSettings {
    std::array<int, 16> days{1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987, 1597};
    std::array<std::int32_t, 2> colors{65535, 255};
    bool complete = false;
};
FibSettings read_fib_settings(const std::filesystem::path& file);

// Rows 1..4000 of disp_series' marker column (the Fibonacci day marks)
// cleared; rows above keep theirs.
void clear_day_marks(ChartState& s);

// The Fibonacci day marks of disp_series' marker column from base bar `base`:
// rows 1..4000 cleared, then for each count d in order the row base + d - 1
// (below 4000) and the row base - d + 1 (above 0) get d.
void mark_fib_days(ChartState& s, int base);

}  // namespace chart
