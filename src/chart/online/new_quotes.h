#pragma once
// The chart window's transfer control Inet1: its state handler and the cell
// reader behind it. Nothing in the chart starts a request on it; whoever
// does hands each state of the request to Inet1_StateChanged, with rt_busy
// set (-1) beforehand:
//
//   auto req = platform::http().start_get(url);
//   req->on_state_changed([&](platform::HttpState st) { Inet1_StateChanged(w, *req, st); });
//
// A failed transfer, or an answer other than a success, shows "Error: "
// code ": " text in a message box with the critical icon. A good answer is
// saved to new.txt of the root folder in chunks of 1,524 bytes, and
// parse_new_quotes cuts it into the trimmed texts of its td/TD cells (at
// most 10,000; data/download/page_cells.h, parse_td_cells), deletes new.txt
// and writes one quoted line a cell to new1.txt. rt_busy is 0 after every
// state that ends the request.

#include "platform/http.h"

namespace chart {

struct FeedState;

void Inet1_StateChanged(FeedState& feed, const platform::HttpRequest& Inet1, platform::HttpState state);

// new.txt of the root folder into new1.txt as above; a missing or
// unreadable new.txt writes nothing. Clears rt_busy.
void parse_new_quotes(FeedState& feed);

}  // namespace chart
