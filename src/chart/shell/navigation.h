#pragma once
// What the chart's navigation buttons compute, apart from the window: the
// walk through the shared stock list and its editing, paging the view, the
// copy of a stored period into disp_series, and the code-order search of
// step_stk. The handlers in f_pan (navigation.cpp) call these, then load and
// redraw.

#include <optional>
#include <string>
#include <string_view>

namespace common {
struct StockList;
}

namespace chart {

struct ChartState;

// Whether the list entry at stk_list_pos is the one shown: its first four
// characters equal the code label's caption.
bool list_entry_shown(const common::StockList& list, std::string_view stkno_caption);

// The list walk of the "next" and "previous" buttons. Each returns true when
// cur_stk was set to a stock to load (stk_list_pos and entry 0 updated as the
// move requires), false when nothing moves. `shown`: list_entry_shown.
bool list_step_next(common::StockList& list, std::string& cur_stk, bool shown);
bool list_step_prev(common::StockList& list, std::string& cur_stk, bool shown);

// "+": appends cur_stk after the last entry (within entries 1..1400) unless
// the same text is there already; a full list is left as it is.
void list_add(common::StockList& list, const std::string& cur_stk);
// "-": removes the first entry (within 1..1400, up to the end of the list)
// whose code equals cur_stk's; the later entries move up one place.
void list_sub(common::StockList& list, const std::string& cur_stk);

// Paging of the view over a main pane `pane_width` twips wide: page =
// width / (bar_width * 112) - 10 and full = width / (bar_width * 112), both
// rounded halves to even.
enum class PageKey { forward, back, newest, oldest };
void page_view(ChartState& s, PageKey key, double pane_width);

// The day (1), week (2) or month (3) series into disp_series: period_mode,
// last_bar = end_bar = the count, columns 0..7 and the trades into column 9
// of rows 0..count (row 0 holds 0; the marker column 8 and the rows above
// the count are not touched); the prices are the stored ones afterwards.
void show_period_series(ChartState& s, int period);

// The share step_stk shows from `code` (the first four characters of
// cur_stk): the next (forward) or previous share in code order of the stock
// master of user.fan whose code is four characters and whose newest day is
// the latest trading date, as its stock text (code, two blanks, name).
// Nothing at the end of the list or when no latest trading date is known.
// Throws db::Error when a database cannot be read.
std::optional<std::string> find_step_stock(std::string_view code, bool forward);

}  // namespace chart
