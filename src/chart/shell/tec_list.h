#pragma once
// The chart's indicator list: the names of tec_1.inf in display order, each
// with the indicator number and order of its row in the catalogue table
// `tec` of comb.fan. The scroll bar over it (f_pan::VScroll1_Change) is
// here too.

#include <string>
#include <vector>

#include "chart/chart_state.h"

namespace db {
class Connection;
}

namespace chart {

// Sets tec_count to the number of names; for list position k whose name has
// a `tec` row, tec_list_no(k) and tec_list_seq(k) become its tec_no and seq;
// a name without a row (or no connection) keeps the numbers the position had.
void read_tec_list(db::Connection* comb, const std::vector<std::string>& names, ChartState& state);

}  // namespace chart
