#pragma once
// Monthly bars of day rows, one bar per calendar month of one year: a month
// with no trading day between two others never joins them, whatever the gap.

#include "indicators/bars.h"

namespace ind {

// Monthly bars of the day rows 0..end (ascending by date): open of the
// month's first row, highest high, lowest low, close of its last row, volume
// summed in single precision, date of the last row; change is close minus the
// previous bar's close (0 on the first bar). A row whose date number is no
// date forms a bar of its own. Only the newest `max_bars` months are kept,
// oldest first; end below 0 or max_bars below 1 gives no bar.
Bars month_bars_by_calendar_month(const Bars& day, int end, int max_bars);

}  // namespace ind
