#pragma once
// The quote list from the data server's two real-time stock pages,
// "stk1000_1.htm" (listed market) and "stk2000_1.htm" (the other market).
// Their table cells hold the market's stock codes in the record order of the
// remote five-minute slots; every cell whose trimmed text is a four-digit
// code is one stock. The chart fetches both pages into sys2.inf when online
// mode goes on with quote host 1 (chart/shell/online_switch.h) and reads
// them here.

#include <string>
#include <string_view>
#include <vector>

#include "chart/online/feed_state.h"

namespace chart {

inline constexpr std::size_t kRtPageCells = 2000;  // cells a page is read for
inline constexpr std::size_t kListedPageMinCells = 1000;
inline constexpr std::size_t kOtcPageMinCells = 2;

// The cells of a stock page (UTF-8 text), untrimmed, at most 2,000: a cell
// opens at a tag whose name begins with lower-case "td" (characters outside
// printable ASCII between "<" and the name are skipped) and ends at the next
// "</td>" or at the next opening "td" tag, whose own cell is then not
// collected. Other tags inside a cell are dropped, and so are carriage
// returns and line feeds, so a code written over two lines still reads.
std::vector<std::string> scan_rt_cells(std::string_view text);

// Rebuilds one market's part of the quote list from a page's cells: kind 1
// the listed market (at least 1,000 cells, rows from 1, at most 1,000
// rows), kind 2 the other market (at least 2 cells, rows from 1001 whatever
// the listed count). A page with fewer cells leaves the list as it was. Only
// four-digit cells count; a four-character name is no code. Returns whether
// the page was taken.
bool parse_rt_list(QuoteList& q, const std::vector<std::string>& cells, int kind);

// Reads sys2.inf of the root folder into the chart's quote list (kind as
// above) and clears rt_busy, whatever happens.
void parse_rt_page(FeedState& feed, int kind);

}  // namespace chart
