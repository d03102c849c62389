#pragma once
// The money-flow value and the yes/no price-pattern tests that the strategy-3
// and average-price divergence overlays ask about the bars around a bar.
// Pure: they read the shown series (open is not used) and end_bar, the last
// visible bar, and nothing else.
//
// Flags keep the chart's convention: -1 yes, 0 no; the pivot test answers
// -1 (the flow turns down), 1 (it turns up) or 0. A test never reads a bar
// before bar 0 or after the series' last bar: a condition that would need
// one is not met (see each test for what that answers).

#include "indicators/chart_math.h"

namespace chart::strategy_marks {

// The money flow of the n bars ending at `bar`: the term (2C - H - L) / (H - L)
// x V of the newest bar of the window whose high differs from its low (one
// bar's term, not a sum; 0 when every bar of the window is flat), divided by
// the window's volume and rounded down to three decimals. 0 when bar <= n,
// when the window reaches past the series or when its volume is 0.
float calc_money_flow(const ind::ChartBarsView& b, int bar, int n);
// calc_money_flow(b, bar, n) of each bar from..to into out[bar - from], each
// bar's term worked once.
void money_flows(const ind::ChartBarsView& b, int n, int from, int to, float* out);

// The 6-bar money flow at bar - 2 .. bar + 2 turning. -1: p1 < 0 after
// (m1 > 0 and m0 > 0) or m0 < 0; 1: the mirror; each only when bar is
// end_bar - 1, or bar <= end_bar - 2 and p2 has the sign of p1. A flow that
// fell (rose) all along m2..p1 cancels a 1 (-1). A bar at or after end_bar
// answers 0.
int test_flow_pivot(const ind::ChartBarsView& b, int bar, int end_bar);
// The same from the 6-bar money flows that flow(k) gives (kept ones).
template <class Flow>
int flow_pivot_from(const ind::ChartBarsView& b, int bar, int end_bar, Flow&& flow) {
    if (bar >= end_bar || bar + 1 < 0 || bar + 1 > b.last_bar || bar + 1 >= b.close.rows) return 0;
    const float m2 = flow(bar - 2), m1 = flow(bar - 1), m0 = flow(bar), p1 = flow(bar + 1);
    // p2 is read only for bars two or more before end_bar, which the series holds.
    const float p2 = bar <= end_bar - 2 ? flow(bar + 2) : 0;
    int flag = 0;
    if (p1 < 0 && ((m1 > 0 && m0 > 0) || m0 < 0) && (bar == end_bar - 1 || p2 < 0)) flag = -1;
    if (p1 > 0 && ((m1 < 0 && m0 < 0) || m0 > 0) && (bar == end_bar - 1 || p2 > 0)) flag = 1;
    if (flag == 1 && m2 >= m1 && m1 >= m0 && m0 >= p1) flag = 0;
    if (flag == -1 && m2 <= m1 && m1 <= m0 && m0 <= p1) flag = 0;
    return flag;
}

// -1 when the bar's high is at or below the high of the last swing high:
// the newest bar c from max(bar - 8, 8) back over 121 candidates whose high
// is at least the high of the 8 bars on either side (ties count); without
// one c = max(bar - 8, 8) - 121. 0 when the bar is higher, and also when
// that c lies before bar 0 (there is no swing to stay below). Candidates
// whose 8 bars before would lie before bar 0 are not tried.
int test_new_high(const ind::ChartBarsView& b, int bar);
// The same on lows: -1 when the bar's low is at or above the swing low's.
int test_new_low(const ind::ChartBarsView& b, int bar);

// -1 for a bottom (top) still forming at the right edge: bar = end_bar
// always; bar = end_bar - 1 or end_bar - 2 when the later bars' lows stay at
// or above (highs at or below) those of the bar and the bar before. 0
// otherwise, and when the bar before would be before bar 0.
int test_bottom_form(const ind::ChartBarsView& b, int bar, int end_bar);
int test_top_form(const ind::ChartBarsView& b, int bar, int end_bar);

// 0 when the two bars after a bottom held up (each of them above 0.98 C[bar]
// in its low, and each with one of: low at or above the bar's or the bar
// before's low, low at or above 0.99 C[bar], close at or above C[bar]); -1
// otherwise, also when bar - 1 or bar + 2 is outside the series.
int test_bottom_turn(const ind::ChartBarsView& b, int bar);
// The mirror for a top (highs below 1.02 C[bar], 1.01 C[bar]).
int test_top_turn(const ind::ChartBarsView& b, int bar);

}  // namespace chart::strategy_marks
