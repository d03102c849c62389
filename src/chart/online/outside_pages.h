#pragma once
// The outside quote pages of quote host 2: the daily quote page (today's bar
// of the shown stock into today_bar) and the tick page (today's trades summed
// into five-minute bars and written with store_min_bars, ticks.h). Each
// fetch downloads its page into a work file of its own, reads it inside the
// call, removes the file and clears dl_busy before it returns in every case.
//
// Page values are checked before anything is kept: a daily page is taken
// whole (a date, numbers in every value cell, low <= open, close <= high) or
// not at all, and a tick page with a price or volume that is no number
// writes nothing.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "chart/online/feed_state.h"

namespace chart {

class f_pan;

// ---- the daily quote page

// Today's bar of a daily quote page's cells (cell 1 at index 0): the date of
// the first cell beginning "20" with "/" as fifth character (yyyy/mm/dd, as
// ROC digits yyymmdd), and the values at offsets from the first "漲跌幅"
// cell H at least six cells after it: +3 close, +4 change ("▲" up, "▼"
// down, else 0), +5 volume, +17 open, +18 high, +25 low, each to two
// decimals (thousands separators allowed).
struct DayPageBar {
    int date = 0;  // ROC yyymmdd
    float open = 0, high = 0, low = 0, close = 0, change = 0, volume = 0;
};
std::optional<DayPageBar> read_day_page(const std::vector<std::string>& cells);

void fetch_day_page(f_pan& w, const std::string& url);

// ---- the tick page

// The two forms of the tick page: trades newest first, a row of 6 cells
// (form 2: time hh:mm:ss, +3 price, +5 volume) or of 7 cells (form 3, whose
// afternoon hours are written 01.. on a 12-hour clock and whose cell 1 is
// the trading date yyyy/mm/dd).
enum class TickForm { page2, page3 };

// Sums the trades from `resume_hhmm` (the start of the first slot to
// rebuild) up to 13:59 into `bars`: the slots from the resume slot on are
// cleared first, a trade lands in the slot of its five minutes (from 13:25
// on in the last slot), the oldest trade of a slot gives its open. Returns
// the resume slot, or nothing (bars unchanged) when no trade is new enough
// or a price or volume of a new trade is no number.
using MinBars = std::array<std::array<float, 6>, kSlotColumns>;
std::optional<int> sum_tick_rows(const std::vector<std::string>& cells, TickForm form, const std::string& resume_hhmm,
                                 MinBars& bars);

// The trading date (date key) in cell 1 of a tick page of form 3.
std::optional<std::string> tick_page_date_key(const std::vector<std::string>& cells);

void fetch_tick_page2(f_pan& w, const std::string& url);

}  // namespace chart
