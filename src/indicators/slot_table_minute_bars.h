#pragma once
// Minute bars of five-minute rows merged by a table of opening slots: a bar
// of the day opens at one of the listed slot times and takes every row up to
// the next opening slot. The bar's time is the end time, from a second table,
// of the stretch its newest row falls in, so a bar still forming already
// carries the end time it will have. minute_bars_by_slot_starts
// (period_bars.h) walks from the oldest row instead and labels each bar with
// its start slot's label.

#include <span>

#include "indicators/bars.h"

namespace ind {

// Bars of the five-minute rows 0..end (ascending by date and time; hhmm is
// the row's time, the end of its five minutes: 905 .. 1330). Walking from the
// newest row back, the first row met starts a bar (its date, open, high, low,
// close and volume); each older row merges into it (highest high, lowest low,
// volume summed, each sum rounded to a whole number with halves to even);
// a row whose time is in `opening` gives the bar its open and completes it.
// The bar's hhmm is the first entry e of `ends` with e >= the newest row's
// time (the row's own time when no entry is that late); change is close minus
// the close of the row before the opening row (0 for the oldest row). The
// bar left open when the rows run out is not made. At most `max_bars` newest
// bars, oldest first.
Bars minute_bars_by_slot_table(const Bars& five, int end, std::span<const int> opening, std::span<const int> ends,
                               int max_bars);

}  // namespace ind
