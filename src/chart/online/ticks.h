#pragma once
// The online refresh of the shown stock's today (every load of the stock
// while the chart is online, f_pan::load_stk and the online timer).
//
// Quote host 1 reads today's five-minute slots from the remote server
// (slot_feed.h) through the quote list (rt_pages.h); quote host 2 reads the
// outside quote pages (outside_pages.h). In a minute period the stock's
// five-minute rows of the trading day in minuate.fan are brought up to
// date; in the day, week and month periods today's bar goes into today_bar,
// which the stock loader writes into the stock's day table.
//
// Nothing stored is deleted before the source has answered: the rows of the
// day are replaced (reload mode) or continued (continue mode, from the
// newest stored slot on, which may have been incomplete) only when slots
// arrived, in one transaction, and a refresh that brings nothing leaves the
// stored rows and today_bar as they were. Only a stock code of three or
// four digits names a table.
//
// The trading day comes from get_quote_date: the latest trading date shown
// by the outside quote site's stock page, else the machine's date. The
// addresses are settings: lines 2 and 3 of online.inf (the first and the
// second outside quote site; data/db/online_sites.h).

#include <optional>
#include <string>
#include <string_view>

#include "chart/online/feed_state.h"

namespace chart {

class f_pan;
struct ChartState;
struct ChartWork;

inline constexpr int kQuoteSiteLine = 2;        // the date page and the daily quote page
inline constexpr int kTickSiteLine = 3;         // the tick page
inline constexpr int kMaxRefreshStocks = 2000;  // stocks the refresh stamps keep

// Today's refresh of the stock `code` (its first four characters). A refresh
// already running (its pages and slots are waited for with the window's
// events running) makes this one return at once. It reads the period and the
// stored day bars, writes today's bar of the document and the feed's values,
// so it takes the whole state.
void load_ticks(f_pan& w, ChartState& s, std::string& code);

// The table name of a stock text's code: its first four characters,
// trimmed, when they are three or four digits; nothing otherwise.
std::optional<std::string> feed_table_code(std::string_view stock_text);

// ---- the trading date

// The date key in the date page's text: the first element whose tag name
// begins with "ti" and whose trimmed text begins with "20" gives yyyy/mm/dd;
// empty when there is none or it is no date.
std::string date_key_of_date_page(std::string_view text);
// Fetches the outside site's stock page into tmp6.txt and reads it
// (parse_date_page); dl_busy is 0 afterwards in every case.
void fetch_date_page(ChartWork& work, const std::string& url);
// Reads tmp6.txt into page_date (empty when it gives no date), deletes it
// and clears dl_busy.
void parse_date_page(ChartWork& work);
// The latest trading date as a date key: the date page's, else the
// machine's date.
std::string get_quote_date(ChartWork& work);

// ---- today's quotes from the slots

// A stock's day so far from its slots 1..slot_count: the open of the first
// slot with a price, the highest high and the lowest low from it, the close
// of the last slot with a price and the summed volume; slots without a
// price (open 0) move no price. Nothing when the row is 0 or no slot holds
// a price.
struct DayQuote {
    float open = 0, high = 0, low = 0, close = 0, volume = 0;
};
std::optional<DayQuote> fold_slots(const FeedState& feed, int row, int slot_count);

// close - prev to the nearest cent, halves away from zero (-0.5 stays
// -0.50, where adding half a cent and cutting the fraction gave -0.49).
float cents_change(double close, double prev);

// ---- five-minute rows

// The slot a minute refresh starts writing at: in continue mode
// (tick_resume 1) the newest slot of the day stored in the stock's table,
// which may have been incomplete (1 when none is stored); in reload mode 1.
int first_refresh_slot(const ChartWork& work, const std::string& code, const std::string& date_key);

// Host 1 in minute periods: min_bars of slots from `first_slot` to
// slot_count from the slots, then written (store_min_bars).
void save_ticks(ChartWork& work, const std::string& code, const std::string& date_key, int first_slot);

// Writes min_bars of the slots `first` to `last` of the stock's table in
// minuate.fan under the date key, each row added or updated by (stk_date,
// stk_hhmm) with the slot's start time ("0900" .. "1325"); slots whose open
// is 0 are skipped. A slot without volume is a flat bar at the close of the
// slot before it (from min_bars, else the stored row before it, else its
// own close). In reload mode (tick_resume 2) the day's stored rows are
// deleted in the same transaction first and the mode becomes continue. The
// refresh is stamped (stamp_refresh). With `keep_busier_rows` a stored row
// whose qty is above the slot's volume is left as it is. False, with nothing
// changed, when no slot holds a bar or the database cannot be written; the
// latter's message is kept in the feed's store_fault (cleared by a write
// that succeeds), which the minute refresh shows on the status line.
bool store_min_bars(ChartWork& work, const std::string& code, const std::string& date_key, int first, int last,
                    bool keep_busier_rows = false);

// Notes the time of the stock's last minute refresh (seconds since
// midnight) in onstk_pts; at most 2,000 stocks are kept.
void stamp_refresh(ChartWork& work, int code);

}  // namespace chart
