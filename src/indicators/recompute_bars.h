#pragma once
// The recomputation's bar aggregations: weekly bars by calendar week, and
// 15-, 30- and 60-minute bars counted in five-minute rows back from the
// newest. The screening-flag recomputation builds its bars with them (the
// rc_ names). The chart's week, month and minute bars follow other rules (a
// week number change, the minute-slot table): period_bars.h.

#include "indicators/bars.h"
#include "indicators/calendar_bars.h"

namespace ind {

inline constexpr int rc_week_bars_max = 250;
inline constexpr int rc_min_slots = 100;

// The recomputation's weekly bars: by calendar week (calendar_bars.h).
inline Bars rc_build_week_bars(const Bars& day, int end, int max_bars = rc_week_bars_max) {
    return week_bars_by_calendar_week(day, end, max_bars);
}
// The same bars into `out`, whose buffers are reused from share to share.
inline void rc_build_week_bars(const Bars& day, int end, int max_bars, Bars& out) {
    week_bars_by_calendar_week(day, end, max_bars, out);
}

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
RcMinuteBars minute_bars_by_row_count(const Bars& five, int end);
// The same series into `out`, whose buffers are reused.
void minute_bars_by_row_count(const Bars& five, int end, RcMinuteBars& out);

// One such series: counted back from row `end`, every `group` rows form one
// bar by the rules above; at most `max_bars` complete bars, oldest first.
Bars minute_bars_by_row_groups(const Bars& five, int end, int group, int max_bars);
void minute_bars_by_row_groups(const Bars& five, int end, int group, int max_bars, Bars& out);
inline RcMinuteBars rc_build_minute_bars(const Bars& five, int end) { return minute_bars_by_row_count(five, end); }
inline void rc_build_minute_bars(const Bars& five, int end, RcMinuteBars& out) {
    minute_bars_by_row_count(five, end, out);
}

}  // namespace ind
