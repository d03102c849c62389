#pragma once
// Small helpers over the chart's shown bar series: means of n bars, the
// chart's exponential average of the close, swing points, candle shadows, the
// top/bottom classifier, the oscillator direction test and the test against
// today's price range. Values are single precision, rounded through float at
// every store.
//
// The series are read through column views of the chart's bar tables: row 0
// holds no bar (it reads as whatever the table holds there, zeros outside
// minute periods), bars are rows 1..last_bar, and rows above last_bar hold
// whatever an earlier stock or period left. Reading a row outside the table
// throws std::out_of_range; a count n below 1 throws std::domain_error (the
// caller's drawing ends there, as for any failure of a drawer).

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>

#include "indicators/bars.h"

namespace ind {

// A read of a row before row 0: a window that reaches before the first bar.
struct RowBeforeSeries : std::out_of_range {
    using std::out_of_range::out_of_range;
};

// One column of a bar table, whatever its layout: row r is data[r * stride].
// A table stored column by column has stride 1; a table stored row by row,
// with k floats per row, gives &table[0][column] and stride k.
struct SeriesColumn {
    const float* data = nullptr;
    int rows = 0;  // rows 0..rows-1 exist (the table's capacity, not its count)
    int stride = 1;

    SeriesColumn() = default;
    SeriesColumn(const float* d, int row_count, int row_stride = 1) : data(d), rows(row_count), stride(row_stride) {}
    SeriesColumn(std::span<const float> s) : data(s.data()), rows(static_cast<int>(s.size())) {}

    bool has(int row) const { return row >= 0 && row < rows; }
    float operator[](int row) const { return data[static_cast<std::ptrdiff_t>(row) * stride]; }
    // Throws std::out_of_range outside 0..rows-1 (RowBeforeSeries below 0).
    float at(int row) const;
};

// The first of rows 0..n - 1 where `now` and `kept` (n values one after the
// other) hold different bits, n when none does (n <= 0 gives n); the last of
// them, -1 when none does. This is how kept work finds the rows a drawing
// changed: -0.0 differs from 0.0, and a NaN equals only a NaN of the same
// bits. n must not exceed now.rows.
int first_differing_row(SeriesColumn now, const float* kept, int n);
int last_differing_row(SeriesColumn now, const float* kept, int n);

// The columns of the shown series these helpers read.
struct ChartBarsView {
    SeriesColumn open, high, low, close, volume;
    int last_bar = 0;  // the newest bar; rows above it are stale
};

// The view of kernel columns (index = row) whose newest bar is `last_bar`.
ChartBarsView bars_view(const BarColumns& c, int last_bar);

// Mean of the n rows ending at `bar`, summed in single precision. The window
// starts at row max(bar - n + 1, 0), and the divisor stays n also when the
// window was cut at row 0, so near the start of a series the mean is smaller
// than the mean of the values summed. A negative bar sums nothing (0).
float mean_fixed_divisor(SeriesColumn col, int n, int bar);

// mean_fixed_divisor(col, n, bar) of every bar from..to, out[bar - from],
// the same bits: the windows of neighbouring bars are summed side by side,
// each in its own order of adds. Nothing when to < from.
void means_fixed_divisor(SeriesColumn col, int n, int from, int to, float* out);

// Mean volume / mean close of the n bars ending at `bar` (count first).
inline float calc_avg_qty(const ChartBarsView& s, int n, int bar) { return mean_fixed_divisor(s.volume, n, bar); }
inline float calc_avg_close(const ChartBarsView& s, int n, int bar) { return mean_fixed_divisor(s.close, n, bar); }
// Mean close of the n weekly trend bars ending at week `w` (their close column).
inline float calc_avg_wclose(SeriesColumn week_close, int n, int w) { return mean_fixed_divisor(week_close, n, w); }

// The chart's exponential average of the close at `bar` with period n (bar
// first): seeded with the mean typical price (H + L + 2C) / 4 of the n bars
// ending 20 bars before `bar`, then run over exactly the last 20 closes with
// alpha = 2 / (n + 1), whatever n is. 0 while the seed's first row would lie
// before `first_seed_row`: the chart keeps row 1 out of every seed (0 while
// bar <= n + 20); the program evaluators, whose series may fill every place
// from 1, pass 1, so that n + 20 loaded bars give the average.
float calc_ema_close(const ChartBarsView& s, int bar, int n, int first_seed_row = 2);
// Second entry of the traffic-light engine: the same value.
inline float calc_ema_close2(const ChartBarsView& s, int bar, int n) { return calc_ema_close(s, bar, n); }

// How many bars before `bar` the latest swing high (low) lies, 4 to 15: bar
// i = bar-4 .. bar-15, newest first, is a swing high when no bar of i-3..i+3
// has a higher high (equal highs do not disqualify). 0 when none qualifies,
// or when the search reaches a row outside the table before finding one.
int find_swing_high(const ChartBarsView& s, int bar);
int find_swing_low(const ChartBarsView& s, int bar);

// Upper (lower) shadow of the candle at `bar` in percent of the previous
// bar's close: (high - max(open, close)) / prev * 100, and
// (min(open, close) - low) / prev * 100 for the lower. 0 when the previous
// close is 0 (the first bar, with row 0 before it).
float calc_upper_shadow(const ChartBarsView& s, int bar);
float calc_lower_shadow(const ChartBarsView& s, int bar);

// Top/bottom classifier of bar b for the candle marking: 1 a local bottom,
// -1 a local top, 0 neither (a bar that is both is a bottom). Needs a range
// of 8% or more over the ten bars ending at b (fewer near the start: only bars
// from row 1 count); the high in the top tenth (low in the bottom tenth) of
// it; and a follow-up: the next close more than 1% below (above) the close,
// and a further fall (rise) of 1.5% on the next bar or an upper (lower) shadow
// of 2.5% or more. When b is not one of the last two bars of the view
// (b <= end_bar - 2), the close two bars on must confirm as well. Rows after
// last_bar are absent: with no next bar the result is 0; with no bar two on,
// the bar is judged on the next bar alone, as a bar at the end of the view.
// 0 also for b outside 1..last_bar and for a range whose lowest low is 0 or
// less.
int test_top_zone(const ChartBarsView& s, int b, int end_bar);

// Direction of the fast-minus-slow difference of the close (9 and 18 bars)
// over the bars before, at and after the bar under test, as the strategy work
// routine leaves it (older, middle, newer). dir 1: 0 when it fell or stayed
// flat over the three bars, else -1. dir -1: 0 when it rose or stayed flat,
// else -1. Any other dir: 0.
int test_osc_dir(float older, float middle, float newer, int dir);

// The reference-line step of the volume-family panes: the first decimal
// digit of |v| followed by zeros (12345 -> 10000, 6172 -> 6000, 0 -> 0).
long long lead_digit_round(long long v);

// Today's low and high of the chart's stock, as read from its day table.
struct DayRange {
    float low = 0;
    float high = 0;
};

// -1 when `price` lies within today's range (both ends included), 0 when it
// does not or when the stock has no row for today.
int test_price_today(const std::optional<DayRange>& today, float price);

}  // namespace ind
