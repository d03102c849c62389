#pragma once
// Today's bars of the scan universe from the exchange's real-time quotes
// (the data source "exchange" of sources.inf), in place of the data server's
// slot rows: every scan cycle asks the stocks of the scan through the
// program's live quotes (LiveFeed::scan), batch after batch at the pace of
// the program's one request queue, until a pass over them is complete, and
// then copies each stock's live day into the bar store as the slot rows fill
// it (rt_slots.h): today's five-minute rows follow the history, one row per
// slot with its end time (905 .. 1330) and its change against the bar
// before, and today's day row follows the day history.
//
// A stock whose quotes began after the open (the platform started late in
// the day) has the slots before its first quoted one filled with flat bars
// at the day's open, without volume; the store notes its first quoted slot
// (today_first_slot) so that those fillers are never saved. Today's day row
// is the live day's bar: the day's open, high, low, the last price, the
// change against the exchange's reference price and the day volume, as the
// evening import stores them.
//
//   const LiveLoad l = load_live_quotes(ps.universe, ps.store, live_quotes(), today().roc_text, hooks);
//   L_msg = l.fault.empty() ? live_cycle_text(l) : l.fault;

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "strategy/platform/universe.h"

namespace data::exchange {
class LiveQuotes;
struct LiveDay;
}  // namespace data::exchange

namespace strategy::platform {

struct LiveLoadHooks {
    std::function<void(const std::string& text)> show_message;  // L_msg: the pass's progress
    std::function<void()> pump;                                 // lets window events run during a request
    // Waits `seconds` letting window events run; false when the run was
    // stopped meanwhile. Empty: the load ends when the pace asks a wait.
    std::function<bool(double seconds)> wait;
};

struct LiveLoad {
    int codes = 0;                        // stocks asked
    int requests = 0;                     // requests sent by this load
    bool cycle_done = false;              // a whole pass over the stocks ended in this load
    std::optional<double> cycle_seconds;  // how long the newest whole pass took
    // The source's problem (a block, a lost connection, an answer that could
    // not be read) that ended the load early; empty otherwise.
    std::string fault;
};

// The stocks the scan asks: the codes of the included universe positions
// (four digits), in position order.
std::vector<std::string> live_scan_codes(const Universe& u);

// One load of a scan cycle: turns of `live` until the pass over the scan's
// stocks completes, the trading hours end (or the day does not trade), the
// source reports a problem (a standing back-off included: the cycle goes on
// with the bars in the store), or the wait says the run was stopped. Then
// copies the live days into the store (copy_live_days). Outside trading
// hours nothing is asked and the store gets what the live quotes already
// hold of today.
LiveLoad load_live_quotes(const Universe& u, UniverseStore& store, data::exchange::LiveQuotes& live,
                          const std::string& roc_text, const LiveLoadHooks& hooks = {});

// Copies every universe position's live day of today into the store when it
// changed since its last copy (or the position's rows lost today's bars);
// the store's newest-bar indexes follow. Returns the positions copied.
int copy_live_days(const Universe& u, UniverseStore& store, const data::exchange::LiveQuotes& live,
                   const std::string& roc_text);

// Copies one live day into a position's rows: its slots from the first one
// with a bar to the newest, the fillers before them, and today's day row.
// Returns the first slot with quotes (0 when the day has no slot yet).
// `today` is today's date number (1130304).
int copy_live_day(eval::StockRows& rows, const data::exchange::LiveDay& day, int today);

// "即時報價 1800 檔一輪 92 秒"; "即時報價 1800 檔" before a pass ended.
std::string live_cycle_text(const LiveLoad& l);

}  // namespace strategy::platform
