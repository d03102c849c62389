#include "chart/online/outside_pages.h"

#include "chart/chart_state.h"

namespace chart {

void fetch_day_page(f_pan&, const std::string&) { chart_state().dl_busy = 0; }

void fetch_tick_page2(f_pan&, const std::string&) { chart_state().dl_busy = 0; }

}  // namespace chart
