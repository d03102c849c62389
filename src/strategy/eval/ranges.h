#pragma once
// Window values of a period series: volume, price and chip position ranks
// and the window extremes they leave behind, the lowest low and highest high
// with their runner-up, the Bollinger band, the candle body, the amplitude
// of a window, the distance between two dated bars and the ramp warning;
// registered by add_ranges (value_table.h).
//
// Positions: the bar k back is t = 250 - k; a window of n bars ends at t.
// Scans run oldest first and a value equal to the current extreme never
// replaces it. Date texts of the side results are recorded only for the
// chip stores (letters A, B, C and the chip ranks); "0" means none.

#include "strategy/eval/bar_store.h"
#include "strategy/eval/eval_state.h"

namespace strategy::eval {

// Window rule of the ranks: a window reaching past the loaded bars (k + n >=
// c) is shortened to c - k bars.
int ranked_window(int k, int n, int c);

// The volume at t in percent of the window's largest volume; -1 when that is
// not above 0. Leaves range_max_qty, range_second_val, range_min_qty
// (9999999 for an empty window) and the dates.
float volume_rank(EvalState& st, const BarStore& bars, int p, int k, int n);
// Where the close at t lies between the window's lowest low and highest
// high; -1 without a range.
float price_rank(EvalState& st, const BarStore& bars, int p, int k, int n);
// Where the day-trade volume of the six bars ending at t lies within the
// window's day-trade volumes (day chip store); -1 when it is not above 0 or
// without a range. Leaves range_max_daytrade, range_second_val and the dates.
float daytrade_rank(EvalState& st, const BarStore& bars, int k, int n);
// Where a chip column's value at t lies within the window's range (day chip
// store); -1 when the value is not above 0 or without a range.
enum class ChipRank { margin, short_sale, foreign_hold };
float chip_rank(EvalState& st, const BarStore& bars, ChipRank which, int k, int n);

// The window's lowest low or highest high; -1 with fewer than n + k bars or
// n < 1. The previous extreme becomes the runner-up in range_second_val.
float range_low(EvalState& st, const BarStore& bars, int p, int k, int n);
float range_high(EvalState& st, const BarStore& bars, int p, int k, int n);

// The Bollinger band of the window's closes: mean +- 2 population standard
// deviations; -1 with fewer than n + k bars or n < 1.
struct Band {
    float upper = -1, lower = -1, width = -1;
};
Band bollinger(const BarStore& bars, int p, int k, int n);
// The band of every position n..250 into lines 1 and 2 of the buffer, each
// window shifted q bars back; -1 in both lines of 1..250 with too few bars.
void calc_boll(EvalState& st, const BarStore& bars, int p, int q, int n);

// The candle body at t in percent of the previous close; -1 when that is not
// above 0.
float candle_body(const BarStore& bars, int p, int k);

// The window's high-low range in percent of its lowest low, two decimals;
// -1 with too few bars, 0 for a low not above 0.
float range_amplitude(const BarStore& bars, int p, int k, int n);
// The bars between the newest bar dated max(x, y) and the first bar at or
// before it dated min(x, y); 0 when either is missing.
float bar_distance(const BarStore& bars, int p, float x, float y);
// 1 when the day bar k back shows a burst of day-trade volume within a
// volume burst, else 0 (also for any position outside the store).
int ramp_warning(const BarStore& bars, int k);

}  // namespace strategy::eval
