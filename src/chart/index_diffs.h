#pragma once
// The listed index's daily change column as the chart's period library
// (indicators/period_lib.h, lib_get_index_diff) reads it: the stk_diff of
// the index's day table "000" in user.fan, newest first. Like the library,
// nothing in the program calls it.

#include <string>
#include <vector>

namespace chart {

// stk_diff of the rows of table "000" dated `date_key_bound` or earlier
// (a date key; the chart passes the date of the newest daily bar of the
// library's arrays), newest first. Empty when the table is missing. Throws
// db::Error for a database that cannot be read.
std::vector<float> read_index_diffs(const std::string& date_key_bound);

}  // namespace chart
