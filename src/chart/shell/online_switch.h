#pragma once
// The online switch C_online: after the quote-host dialog F_input91 the chart
// reloads its stock every five seconds (Timer4). With quote host 1 the data
// server's two stock-order pages are fetched first; each fetch runs
// asynchronously with a time-out while the window's events go on, and the
// switch is disabled until it ends.
//
// The data server's address is a setting: the first quoted line of
// online.inf in the data folder ("http://host/path/", ending with "/").
// Without it the order pages are not fetched and the load goes on with what
// is stored, as after a failed fetch.

#include <chrono>
#include <string>

namespace chart {

class f_pan;

inline constexpr std::chrono::milliseconds kQuotePageTimeout{15000};

// The data server's address from online.inf; empty when not set.
std::string quote_server_base();

// The page's address: base + page + "?dmp=" + the date and time now.
std::string quote_page_url(const std::string& base, const std::string& page);

// Fetches a real-time page into sys2.inf of the root folder (kind 1: the
// listed stocks' order, 2: the others'), waiting with the window's events
// running until the answer or the time-out; then hands it to the quote
// list's parser. dl_busy is -1 meanwhile. False when the page did not come.
bool fetch_rt_page(f_pan& w, const std::string& url, int kind, std::chrono::milliseconds timeout = kQuotePageTimeout);

// The quote list's parser of sys2.inf (the real-time feed's part); does
// nothing until that part is in place.
void parse_rt_page(f_pan& w, int kind);

// The market breadth of the online stock panel (the real-time feed's part);
// does nothing until that part is in place.
void load_breadth(f_pan& w);

}  // namespace chart
