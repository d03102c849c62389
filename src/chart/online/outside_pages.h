#pragma once
// The outside quote pages of quote host 2: the daily quote page (today's bar
// of the shown stock into today_bar) and the tick page (today's trades summed
// into five-minute bars and written with store_min_bars, ticks.h). Each
// fetch downloads its page and reads it inside the call, and clears dl_busy
// before it returns in every case.
//
// The readers of these pages are not in place yet: until they are, both
// fetches only end the wait, so host 2 leaves the stored rows and today_bar
// as they are.

#include <string>

namespace chart {

class f_pan;

void fetch_day_page(f_pan& w, const std::string& url);
void fetch_tick_page2(f_pan& w, const std::string& url);

}  // namespace chart
