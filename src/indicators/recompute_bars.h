#pragma once
// Bars aggregated for the screening-flag recomputation: weekly bars by
// calendar week and 15-, 30- and 60-minute bars counted in five-minute rows.
// The chart builds its own week and minute bars by different rules.

#include "indicators/bars.h"

namespace ind {

inline constexpr int rc_week_bars_max = 250;
inline constexpr int rc_min_slots = 100;

// Weekly bars of the day rows 0..end (ascending by date). A bar holds the
// rows of one Sunday-start week of one calendar year, so the days of a week
// that spans New Year form two bars. Open of the first row, highest high
// (from 0), lowest low (from 999999), close of the last row, volume summed,
// date of the last row; change is close minus the previous bar's close (0 on
// the first bar). Only the newest `max_bars` weeks are kept, oldest first.
Bars rc_build_week_bars(const Bars& day, int end, int max_bars = rc_week_bars_max);

// The three minute series, each at most 100 complete bars, oldest first; the
// newest bar is the last one (slot 100).
struct RcMinuteBars {
    Bars m15, m30, m60;
    // Slot of the oldest 60-minute bar (1 when the series is full, 101 when
    // it is empty); the minute KD of all three periods starts from it.
    int f60() const { return rc_min_slots + 1 - m60.size(); }
};

// Minute bars from the five-minute rows 0..end (ascending by date and time):
// counted back from the newest row, every 3, 6 or 12 rows form one 15-, 30-
// or 60-minute bar, across day boundaries: close of the newest row, open of
// the oldest, highest high (from 0), lowest low (from 999999), volume summed,
// date and time of the newest row. An incomplete group at the old end is
// dropped; at most 1,200 rows are read.
RcMinuteBars rc_build_minute_bars(const Bars& five, int end);

} // namespace ind
