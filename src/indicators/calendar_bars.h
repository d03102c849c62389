#pragma once
// Weekly and monthly bars by the calendar: a bar holds the rows of one
// Sunday-start week, or of one month, of one calendar year. The days of a
// week that spans New Year form two bars, and a week or month with no
// trading day between two others never joins them, whatever the gap.

#include <cstdint>

#include "indicators/bars.h"

namespace ind {

// The key of a date number's Sunday-start week: calendar year * 100 + week of
// the year (1..54), so that days a year apart with the same week number, and
// the two parts of a week that spans New Year, never share a key; -1 for a
// number that is no date. Every week aggregation keys its weeks on it.
int calendar_week_key(int32_t date);

// Bars of the day rows 0..end (ascending by date): open of the period's
// first row, highest high (from 0), lowest low (from 999999), close of its
// last row, volume summed in single precision, date of the last row; change
// is close minus the previous bar's close (0 on the first bar). A row whose
// date number is no date forms a bar of its own. Only the newest `max_bars`
// periods are kept, oldest first; end below 0 or max_bars below 1 gives no
// bar.
Bars week_bars_by_calendar_week(const Bars& day, int end, int max_bars);
Bars month_bars_by_calendar_month(const Bars& day, int end, int max_bars);
// The same bars into `out`, whose buffers are reused (a caller building the
// bars of share after share allocates them once).
void week_bars_by_calendar_week(const Bars& day, int end, int max_bars, Bars& out);
void month_bars_by_calendar_month(const Bars& day, int end, int max_bars, Bars& out);

}  // namespace ind
