#pragma once
// Moving averages of one period series at the bar k bars back (position t =
// 250 - k), and the values 均量 (059), 均價 (060) and 均線糾結% (327),
// registered by add_averages (value_table.h).
//
// p is the period index (1..14), k the bar offset, n the length. Each answers
// 0 when the series has too few bars for its window or n is below 1; a
// position beyond the window (a negative offset) is an EvalError (subscript).

#include "strategy/eval/bar_store.h"

namespace strategy::eval {

// Mean volume of the n bars ending at t as a whole number (the running sum
// and the mean rounded with halves to even). Needs n + k bars.
double calc_avg_volume(const BarStore& bars, int p, int k, int n);

// Mean close of the n bars ending at t, summed in single precision. Needs
// n + k bars.
float calc_sma(const BarStore& bars, int p, int k, int n);

// Exponential average of the close at t: seeded with the mean of (H + L + 2C)
// / 4 over the n bars ending 20 bars earlier, then 20 steps with weight 2 /
// (n + 1). Needs n + k + 20 bars, so the seed is made of the stock's own bars.
float calc_ema(const BarStore& bars, int p, int k, int n);

// 均線糾結%: how far apart the averages of the lengths of 1 or more lie, as
// (highest - lowest) / lowest * 100; -1 when no length takes part or the
// lowest average is 0 (too few bars).
float average_spread(const BarStore& bars, int p, int k, const int (&lengths)[4], bool exponential);

}  // namespace strategy::eval
