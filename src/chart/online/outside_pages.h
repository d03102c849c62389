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
// writes nothing. Values are kept in single precision, so a number beyond
// its range ("1e39") is no number, nor is a slot whose volumes add up beyond
// it. A fetched page refused for its values is logged (standard error) with
// its address.
//
// The readers take the window's working values (dl_busy, quote_date, the
// feed), the shared values for the shown stock (cur_stk) and, where they
// write today's bar, the document.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "chart/online/feed_state.h"

namespace chart {

struct ChartDocument;
struct ChartShared;
struct ChartWork;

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

void fetch_day_page(ChartWork& work, ChartDocument& doc, const ChartShared& shared, const std::string& url);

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

// The same over rows laid out as `layout` says: the newest row's time cell,
// the cells a row and whether afternoon hours are written on a 12-hour
// clock. An empty `resume_hhmm` takes every row up to the first whose time
// is no time, and clears the slots from the first on.
struct TickRowsLayout {
    std::size_t first_cell = 0;  // cell number (from 1) of the newest row's time
    std::size_t stride = 6;
    bool twelve_hour = false;
};
std::optional<int> sum_tick_rows_at(const std::vector<std::string>& cells, const TickRowsLayout& layout,
                                    const std::string& resume_hhmm, MinBars& bars);

// The trading date (date key) in cell 1 of a tick page of form 3.
std::optional<std::string> tick_page_date_key(const std::vector<std::string>& cells);

void fetch_tick_page2(ChartWork& work, const ChartShared& shared, const std::string& url);

// ---- the older page readers
//
// Readers of earlier layouts of the outside pages, on the same scanner,
// summing and writing. Nothing in the chart calls them; each clears dl_busy
// before it returns, and none keeps a value that does not check out.

// Today's bar of the alternate daily page's cells (TH/TD cells): H = the
// first cell beginning "昨收"; H + 1 the signed change, H + 2 volume, H + 7
// open, H + 8 high, H + 9 low, and the close H + 10 plus the change, each to
// two decimals; the date is `quote_date` (ROC digits yyymmdd). Nothing
// without such a cell, when H + 1 is not below the cell count, or for an
// empty or wrong date.
std::optional<DayPageBar> read_day_quote_alt(const std::vector<std::string>& cells, const std::string& quote_date);
// Reads tmp1.txt of the root folder (deleted) into today_bar as above.
void parse_day_quote_alt(ChartWork& work, ChartDocument& doc, const ChartShared& shared);

// The trade detail page: downloads `url` and reads it with
// parse_detail_page, or parse_detail_page_host1 with quote host 1.
void fetch_detail_page(ChartWork& work, const ChartShared& shared, const std::string& url);
// td/TD cells: the date "mm/dd" between "日期：" and "列出前" of the first
// cell ending "成交明細", in the present year; trades of 6 cells (time, +3
// price, +5 volume) newest first from the cell after "單　量(張)" up to the
// first time that is no time. Every slot is rebuilt and written, but a stored
// row busier than its slot's new bar is kept.
void parse_detail_page(ChartWork& work, const ChartShared& shared, const std::vector<std::string>& cells);
// The same, with "&nbsp;" cells and cells beginning "&#" dropped, the date
// cell beginning "資料日期" (month and day from the ten characters that start
// seven characters after the start of "日期："), and the header cell "單     量(張)".
void parse_detail_page_host1(ChartWork& work, const ChartShared& shared, const std::vector<std::string>& cells);
// The date key of a detail page, nothing when it gives none.
std::optional<std::string> detail_page_date_key(const std::vector<std::string>& cells, bool host1);

// The tick page of 7 cells a row (td/TD cells) in tmp7.txt of the root
// folder (deleted): rows from the cell after "累計量(張)", summed from
// resume_hhmm on as the tick page and written under page_date, else the
// date of get_quote_date.
void parse_tick_page_cum(ChartWork& work, const ChartShared& shared);

// The index chart page: downloads `url` and reads it with parse_index_page.
void fetch_index_page(ChartWork& work, const std::string& url);
// quote_date from the date before "大盤走勢圖" in the first cell ending so
// (TH/TD cells), as ROC digits yyymmdd; left as it was when there is none.
void parse_index_page(ChartWork& work, const std::vector<std::string>& cells);

}  // namespace chart
