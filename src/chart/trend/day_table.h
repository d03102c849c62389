#pragma once
// The day table of the chart's stock in user.fan, read by the in/out-flow and
// chip panes. The table is named by the stock's code, which enters SQL only
// when it is three or four digits, and then as a quoted name.

#include <optional>
#include <string>
#include <string_view>

namespace chart {

// The code of a stock text (its first four characters, trimmed) when it can
// name a day table: three or four ASCII digits; nothing otherwise.
std::optional<std::string> day_table_code(std::string_view cur_stk);

// The quoted table name of such a code.
std::string day_table_name(const std::string& code);

}  // namespace chart
