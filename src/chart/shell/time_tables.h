#pragma once
// The fixed time tables of the trading day (09:00 to 13:30) that the chart
// window fills at start-up for the intraday feed and the minute-bar builder.

#include <array>
#include <cstdint>
#include <string>

#include "chart/chart_state.h"

namespace chart {

// Entries 1..55: "0900", "0905", ... "1330"; entry 56 "1330" again; entry 0 "".
std::array<std::string, 57> make_slot_times();

// Index hhmm - 900 (100 * (hour - 9) + minute) of a clock time from 09:00 to
// 13:59 -> the number of its five-minute slot in slot_times:
// 2 + 12 * (hour - 9) + minute / 5. Indices of no clock time hold 0.
std::array<std::int16_t, 501> make_slot_of_minute();

// Row 2 of slot_hhmm: columns 1..54 the slot ends 905 .. 1330 as numbers,
// column 55 1330 again; every other cell is left as it is.
void fill_slot_hhmm(std::array<std::array<std::int16_t, 61>, 3>& slot_hhmm);

// Start slots and labels of every period longer than five minutes: the k-th
// start is 09:05 + (k - 1) * p while not later than 13:25; its label is the
// earlier of 09:00 + k * p and 13:30; the rest of each list holds "0000".
MinSlotTable make_min_slot_table();

}  // namespace chart
