#pragma once
// What the daily lists share: the select list of a stock's day row, read
// from alldata a left-joined with stkname b (reports::ranked_stock reads
// it), and the list names of the market filter. No Qt here.

#include <array>
#include <string>

namespace reports {

extern const char* const kDayRowColumns;

// List names by the market filter (1 上市, 2 上櫃, 3 合併), the same in both grids.
const std::array<std::array<std::string, 2>, 4>& market_filter_names();

}  // namespace reports
