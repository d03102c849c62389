#pragma once
// Pure tests on one bar of the chart's shown series, shared by the main-chart
// overlays: the turning-point class of a bar in its 8-bar window, the
// selected short signal of a day bar and the sharp turn at the extreme of
// the last nine bars. They draw nothing and keep no state.
//
// Bars are read through ChartBarsView: reading a row outside the view's
// columns throws std::out_of_range, so the caller's drawing of that overlay
// ends there. Ratios are formed in double precision, rounded to single
// precision and compared with the single nearest the decimal threshold.

#include <string>

#include "indicators/chart_math.h"

namespace ind {

// "T" (a top), "B" (a bottom), "2" (both) or "" for bar p. Top: the high is
// at least 0.98 times the highest high of bars p-7..p, and p is end_bar or
// later, or the next close is lower, or p is before end_bar - 1 and the
// close two bars on is lower. Bottom likewise with the lowest low (1.02) and
// higher closes. Reads bars p-7..p+2; throws for p below 7.
std::string test_turn_bar(const ChartBarsView& s, int p, int end_bar);

// -1 when day bar b carries the selected short signal, else 0. `mark` is
// column 6 of the shown series (1 + the day-trade balance, negated on an
// ex-rights day); its absolute value A and the balance Z = A - 1 are used.
// 0 outside day periods (period_mode 1), below bar 29, on volume under 2000
// or A under 200, and on any failure (a row outside the series, a zero
// range).
int test_put_signal(const ChartBarsView& s, SeriesColumn mark, int b, int period_mode);

// 1 when bar `bar` (or the bar before it) is a sharp turn at the bottom of
// the nine bars bar-8..bar, -1 a sharp turn at their top, 0 neither. The
// first case whose zone test holds decides: the low at the bottom line, the
// low one bar back (with a close not lower), the high at the top line, the
// high one bar back (with a close not higher); a case entered whose
// rebound/fall or depth test then fails gives 0. 0 for bar below 10
// without reading the series. Throws std::domain_error for a zero divisor
// (the previous close or the bar's low) and std::out_of_range for a row
// outside the series.
int test_extreme_turn(const ChartBarsView& s, int bar);

// The least depth of a turn at price `close`, by price tier (0.10 below 15
// down to 0.055 from 75).
float extreme_turn_depth_tier(float close);

}  // namespace ind
