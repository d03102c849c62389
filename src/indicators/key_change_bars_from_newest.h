#pragma once
// Period bars built by walking day rows from the newest back: a bar ends
// wherever a period key (week of the year, month number) differs between two
// neighbouring rows. Only the key is compared, so two rows a year apart with
// the same week number fall into one bar, and a week that spans New Year is
// two bars because the week number restarts at 1 January. A caller that must
// keep such days apart passes a key holding the year (calendar_week_key of
// calendar_bars.h). PeriodBarsByKeyChange (period_bars.h) compares keys the
// same way but walks from the oldest day, with the chart's rules for days
// without trade.
//
// Prices follow the walk's own rules:
//   - open: the open of the bar's oldest row; a row whose open is 0 or less
//     contributes the last positive close met so far in the walk (that row's
//     own close, else the close of the nearest newer row that has one, else 0);
//   - high: the largest high (the newest bar starts from 0);
//   - low: the smallest low above 0; the newest bar starts from 999,999, an
//     older bar from its newest row's low, or, when that is 0 or less, from the
//     open of the newer bar just finished;
//   - close: the newest bar takes its newest row's close as stored; an older
//     bar takes its newest row's close, or the open of the newer bar just
//     finished when that close is 0 or less;
//   - sums: each summed column added up over the bar's rows in double precision.
// The walk stops once `max_bars` bars are finished. The oldest bar, where the
// rows run out, is written only when at least one bar ended at a key change:
// rows that all share one key give no bar at all.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace ind {

inline constexpr int kMaxSummedColumns = 16;

// Day rows, oldest first, index for index in every column.
struct KeyedDayRows {
    std::span<const int32_t> date;  // date number of each row
    std::span<const int32_t> key;   // the period key of each row
    std::span<const float> open, high, low, close;
    std::vector<std::span<const double>> sums;  // at most kMaxSummedColumns columns
};

struct KeyedBar {
    int32_t date = 0;  // date number of the bar's newest row
    float open = 0, high = 0, low = 0, close = 0;
    std::array<double, kMaxSummedColumns> sums{};
};

// Fills out[0] (the bar holding row `end`), out[1] (the bar before it), ... from
// the rows end, end - 1, ..., 0, at most out.size() bars. Returns the number of
// bars written; 0 when `end` is below 0.
int key_change_bars_from_newest(const KeyedDayRows& rows, int end, std::span<KeyedBar> out);

}  // namespace ind
