#pragma once
// The bull and bear monitor lines of the listed-market index ("000"), traced
// after the main-chart drawer's bar loop while the traffic light is on:
// stepped lines that follow a rise of the index from below (bull, white) and a
// fall from above (bear, magenta). The computation says which lines to draw,
// which bars lie under a line, the levels of the lines alive at end_bar and
// whether the two commentary flags are to be set; the drawer draws the lines
// (after running the Williams %R work series of the oscillator engine, as
// before every tracing).
//
// Use in the drawer (index with light_on -1, after the bar loop):
//
//   MonitorResult m = index_monitor_lines(bars, s.first_bar, s.end_bar,
//                                         ana_date_number(s.ana_date), mon_marks);
//   ... keep bull_line_bars, bear_line_bars, the levels and monitor_date ...
//   if (m.bull_flag) s.bull_line_flag = -1;   // never cleared here
//   if (m.bear_flag) s.bear_line_flag = -1;
//   for (const MonitorLine& line : m.lines) ... draw as described at MonitorLine ...
//
// Prices are index points.

#include <array>
#include <cstdint>
#include <vector>

#include "chart/render/main_signals.h"

namespace chart {

inline constexpr std::int32_t kBullLineColor = 16777215;  // RGB(255, 255, 255)
inline constexpr std::int32_t kBearLineColor = 16711935;  // RGB(255, 0, 255)

// One step of a line over bar `bar`: the line comes in at from_level and runs
// across the bar at level.
struct MonitorStep {
    int bar = 0;
    float from_level = 0;
    float level = 0;
};

// One traced line, anchored at the mon_marks entry's bar `anchor` (b). With
// x(b) the left edge of bar b and S the bar spacing, the left edge of the slot
// of bar k is xs(k) = x(b) + (k - b) * S. Drawing, in `color`:
//   - the start: a horizontal line at y(start_level) from xs(start_bar) to
//     xs(start_bar) + S;
//   - then for every step, in order: a vertical line at xs(step.bar) from
//     y(step.from_level) to y(step.level), and a horizontal line at
//     y(step.level) from xs(step.bar) to xs(step.bar) + S.
struct MonitorLine {
    bool bull = true;
    std::int32_t color = kBullLineColor;
    int anchor = 0;     // b
    int start_bar = 0;  // the bar whose close started the line
    float start_level = 0;
    std::vector<MonitorStep> steps;  // bars start_bar .. the last bar the line covers
    bool alive = false;              // the line reaches end_bar
};

struct MonitorResult {
    std::vector<MonitorLine> lines;  // in the order of their mon_marks entries
    // Entry n (1..100) is bar end_bar - n + 1: -1 when it lies under a bull
    // (bear) line, else 0. Entry 0 is unused.
    std::array<int, 101> bull_line_bars{};
    std::array<int, 101> bear_line_bars{};
    // Level of the last traced bull (bear) line alive at end_bar; 0 when none.
    float bull_line_level = 0;
    float bear_line_level = 0;
    float monitor_date = 0;  // date number of end_bar
    // bull_line_flag (bear_line_flag) is to become -1: a line is alive at
    // end_bar or covers the bar of the commentary date.
    bool bull_flag = false;
    bool bear_flag = false;
};

// The index's own signals: for i = max(first_bar - 25, 1) .. end_bar - 1, a
// bar that closed at or below the close before gets +i once for every bar of
// the next five (within the series) that closes 120 points or more above it;
// a bar that closed at or above the close before gets -i once for every bar of
// the next five that closes 120 points or more below it. Entries beyond the
// list's bound are dropped.
void add_monitor_signals(const SignalBars& s, int first_bar, int end_bar, MonMarks& mon_marks);

// Traces every entry of mon_marks, in list order, as a bull line (b > 0) or a
// bear line (b < 0, on bar -b).
MonitorResult trace_monitor_lines(const SignalBars& s, int end_bar, float ana_date, const MonMarks& mon_marks);

// Both: the signals added to mon_marks, then every entry traced.
MonitorResult index_monitor_lines(const SignalBars& s, int first_bar, int end_bar, float ana_date, MonMarks& mon_marks);

}  // namespace chart
