#pragma once
// The online switch C_online: after the quote-host dialog F_input91 the chart
// reloads its stock every five seconds (Timer4). With quote host 1 the data
// server's two stock-order pages are fetched first; each fetch runs
// asynchronously with a time-out while the window's events go on, and the
// switch is disabled until it ends.
//
// The data server's address is a setting: the first quoted line of
// online.inf in the data folder (data/db/online_sites.h). Without it the
// order pages are not fetched and the load goes on with what is stored, as
// after a failed fetch. The next two lines are the outside quote sites
// (chart/online/ticks.h).

#include <chrono>
#include <string>

#include "data/db/online_sites.h"

namespace chart {

class f_pan;

// Fetches a real-time page into sys2.inf of the root folder (kind 1: the
// listed stocks' order, 2: the others'), waiting with the window's events
// running until the answer or the time-out; then hands it to the quote
// list's parser (chart/online/rt_pages.h). rt_busy is -1 meanwhile. False
// when the page did not come; the quote list is then left as it was.
bool fetch_rt_page(f_pan& w, const std::string& url, int kind,
                   std::chrono::milliseconds timeout = db::kQuotePageTimeout);

}  // namespace chart
