#pragma once
// Today's quotes of the shown stock from the online feed.

#include <string>

namespace chart {

class f_pan;

// In day, week and month periods fills today_bar for the stock of stk_list
// slot 0; in minute periods brings today's five-minute rows up to date.
// `code` is cut to its first four characters.
void load_ticks(f_pan& w, std::string& code);

}  // namespace chart
