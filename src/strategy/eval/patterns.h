#pragma once
// Price patterns of a period series: the heaven-earth signal, the previous
// wave high and low, and the volume-price, average-price and MACD
// divergences; registered by add_patterns (value_table.h).
//
// The bar k back is e = 250 - k. The divergences never end a run: any
// failure inside them (a position outside the window, a period beyond N)
// answers 0.

#include "strategy/eval/bar_store.h"
#include "strategy/eval/eval_state.h"

namespace strategy::eval {

// Whether position h is a wave high (`high`) or low of its series: no bar of
// h - 5 .. min(h + 5, end) other than h goes beyond it, and the deepest
// close of those bars lies at least `threshold` of its price away (as a
// Single). A price not above 0 is no wave point.
bool is_wave_point(const PeriodSeries& s, int h, int end, bool high, float threshold);

// 1 when the nine-bar CCI of the bar k back lies in the top 15 % of the
// CCI's range over the 66 bars ending there, -1 in the bottom 15 %, else 0
// (also for any failure).
int heaven_earth_signal(const BarStore& bars, int p, int k);
// The high (low) of the most recent wave point at least three bars before
// the bar k back, with range_top_date its date; 0 and "0" when there is
// none. The day (L, A), week (M, B) and month (N, C) periods have their own
// thresholds (3 %, 8 %, 12 %); other periods give 0.
float prev_wave(EvalState& st, const BarStore& bars, int p, int k, bool high);

// Volume-price divergence at a high (`high`) or a low: 2 for a double
// divergence against the two volume extremes of the 14 bars before, 1 for a
// single one, else 0.
int vol_price_div(const BarStore& bars, int p, int k, bool high);
// Average-price divergence: 1 when the high rose (the low fell) against the
// bar before while the n-bar CCI of the typical price turned the other way.
int avg_price_div(const BarStore& bars, int p, int k, int n, bool high);
// MACD divergence at a new high (low) against a wave point 3..40 bars back;
// r must lie in 1..250, f and s are the fast and slow lengths. On 1,
// range_second_val is the distance, negative when the difference line
// crossed zero on the way.
int find_divergence(EvalState& st, const BarStore& bars, int p, int k, int r, int f, int s, bool high);

}  // namespace strategy::eval
