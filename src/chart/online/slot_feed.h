#pragma once
// Today's five-minute slots from the remote server (dbo.stock of the "quotes"
// server of remote_sql.inf): one row per market and slot, keyed by the day
// ("mmdd"), "sd" (listed) or "td" (the other market) and the slot number,
// whose records follow the order of the quote list (rt_pages.h). A pass reads
// the slots from the last one loaded (it may have been incomplete) up to the
// first one not published yet and spreads each row over slot_quotes.
//
// The day of the key is the trading day the refresh stores its data under
// (the quote date), not only the machine's clock, so a machine whose clock is
// a day off still reads the day it stores; when the day changes, the slots
// held for the old day are dropped first. A pass that finds no slot of its
// day, or cannot reach the server, says so once on the chart's status line
// (no message box): the chart goes on with what it holds.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "chart/online/feed_state.h"
#include "data/remote/online_tables.h"
#include "data/remote/result.h"

namespace chart {

class f_pan;
struct ChartWork;

inline constexpr int kLastSlot = 54;
inline constexpr const char* kSlotLinkFault = "即時主機傳輸異常!!";

// The status text of a day without slots: "即時主機尚無 06/27 資料".
std::string no_slot_text(std::string_view mmdd);

// Spreads one slot row's records over slot_quotes[row][slot]: record n of
// the listed market is record position n, of the other market 1000 + n;
// its stock's first quote-list row gets the quotes. Records that are not
// seven numbers, positions past 2,000 and stocks not in the list are
// skipped; the records after them are read as usual.
void parse_slot_data(FeedState& feed, std::string_view data, int slot, remote::Market market);

// The row of a key: nothing inside when the row is not there yet; a failure
// when the server could not be asked.
using SlotReader = std::function<remote::Result<std::optional<std::string>>(const std::string& key)>;

enum class SlotPass {
    loaded,       // at least one slot row was read
    none_yet,     // the first slot asked for is not there
    link_failed,  // the server could not be reached or asked
};

// One pass of a market (slot_count is the chart's count of loaded slots):
// the listed pass notes slot_count in slot_count_prev and starts at
// slot_count (1 when 0); the other market's pass starts at slot_count_prev
// (1 when 0). Each slot row found sets slot_count and is parsed; `pump`
// runs after each. Slots held for another day than `mmdd` are dropped first.
SlotPass load_slot_pass(FeedState& feed, int& slot_count, remote::Market market, const std::string& mmdd,
                        const SlotReader& read, const std::function<void()>& pump = {});

// The chart's passes over the remote server, one connection each. A fault
// shows on the status line once; a pass that loads slots clears it. They
// fill the window's feed and slot_count.
SlotPass load_sql_sd(f_pan& w, ChartWork& work, const std::string& mmdd);
SlotPass load_sql_td(f_pan& w, ChartWork& work, const std::string& mmdd);

// The feed's status line: `text` once (empty clears it).
void show_feed_fault(f_pan& w, FeedState& feed, const std::string& text);

}  // namespace chart
