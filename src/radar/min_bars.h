#pragma once
// The minute series of the evaluated stock and day (periods "D" to "K"),
// built from the stock's five-minute rows in minuate.fan up to the evaluated
// day. Slots are labelled by their start time, "0900" to "1325".
//
//   D  5 minutes   every row, at most 249 bars
//   E, F, H, J     10, 15, 30, 90 minutes: 2, 3, 6, 18 rows counted back
//                  from the newest row, across days
//   G, I, K        20, 60, 120 minutes: by the clock; a bar runs back from
//                  the newest row met to the row of its opening slot (for 20
//                  minutes 0900, 0920, ... 1300 and 1320; for 60 minutes
//                  0900, 1000, 1100, 1200, 1300; for 120 minutes 0900, 1100,
//                  1300)
//
// A bar holds the sum of its volumes, the open of its oldest row, the
// highest high, the lowest low (0 included) and the close of its newest row.
// A bar still open where the rows run out is not counted. Places no bar
// reaches read 0, never another stock's bars.

#include <string>

#include "indicators/bars.h"
#include "radar/run_state.h"

namespace radar {

// Builds the minute periods flagged "1" in `min_flags` (character i for the
// period letter 'D' + i) into state.min_bars; the other periods hold no bar.
// A stock code that is not 3 or 4 digits, or that has no minute table, gives
// no bar in any period. An error opening minuate.fan goes up to the caller.
void load_min_bars(RunState& state, const std::string& min_flags);

// The same from five-minute rows already read, oldest first (hhmm the slot's
// start time, 905 for "0905").
void build_min_bars(RunState& state, const std::string& min_flags, const ind::Bars& five);

}  // namespace radar
