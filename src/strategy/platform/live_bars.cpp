#include "strategy/platform/live_bars.h"

#include <algorithm>
#include <cmath>

#include "common/dates.h"
#include "common/numbers.h"
#include "data/exchange/mis_quotes.h"
#include "strategy/platform/rt_slots.h"

namespace strategy::platform {

namespace ex = data::exchange;

namespace {

// The longest wait between two looks at the pace: a turn of another feed
// (the chart, the monitor) may take the request meanwhile.
constexpr double kLongestPaceWait = 1.0;
constexpr double kShortestPaceWait = 0.05;

std::int16_t slot_end(int slot) { return static_cast<std::int16_t>(common::val(common::slot_end_hhmm(slot))); }

void say(const LiveLoadHooks& h, const std::string& text) {
    if (h.show_message) h.show_message(text);
}

}  // namespace

std::vector<std::string> live_scan_codes(const Universe& u) {
    std::vector<std::string> out;
    for (int p = 1; p <= u.universe_count && p <= kMaxPositions; ++p) {
        const auto i = static_cast<std::size_t>(p);
        if (u.include_flags[i] == -1 && is_list_code(u.universe_codes[i])) out.push_back(u.universe_codes[i]);
    }
    return out;
}

int copy_live_day(eval::StockRows& rows, const ex::LiveDay& day, int today) {
    int first = 0;
    for (int k = 1; k <= day.last_slot && first == 0; ++k)
        if (day.slots[static_cast<std::size_t>(k)].has) first = k;
    const auto bar = day.bar();
    if (first > 0) {
        // The slots before the first quoted one: flat at the day's open.
        const float open = bar ? bar->open : day.slots[static_cast<std::size_t>(first)].open;
        const int start = today_five_start(rows.five, today);
        for (int k = rows.five.size() - start + 1; k < first; ++k)
            put_today_slot(rows, today, k, ind::Bar{today, slot_end(k), open, open, open, open, 0, 0});
        for (int k = first; k <= day.last_slot; ++k) {
            const ex::LiveSlot& s = day.slots[static_cast<std::size_t>(k)];
            if (!s.has) continue;
            put_today_slot(
                rows, today, k,
                ind::Bar{today, slot_end(k), s.open, s.high, s.low, s.close, 0, static_cast<float>(s.volume)});
        }
    }
    if (bar) {
        // The change as the evening import stores it: against the exchange's
        // reference price, else against the day before in the store.
        const float change = bar->prev_close > 0 ? bar->change : bar->close - close_before(rows.day, today);
        put_today_row(rows, ind::Bar{today, 0, bar->open, bar->high, bar->low, bar->close, change,
                                     static_cast<float>(bar->volume)});
    }
    return first;
}

int copy_live_days(const Universe& u, UniverseStore& store, const ex::LiveQuotes& live, const std::string& roc_text) {
    const int today = static_cast<int>(common::val(roc_text));
    int copied = 0;
    for (int p = 1; p <= u.universe_count && p <= kMaxPositions; ++p) {
        const auto i = static_cast<std::size_t>(p);
        const std::string& code = u.universe_codes[i];
        if (!is_list_code(code)) continue;
        const ex::LiveDay* day = live.day(code);
        if (!day || !day->bar()) continue;
        eval::StockRows& rows = store.rows[i];
        const bool has_today = !rows.day.empty() && rows.day.date.back() == today;
        if (store.live_copied[i] == day->version && has_today) continue;
        const int first = copy_live_day(rows, *day, today);
        store.today_first_slot[i] = static_cast<std::int16_t>(first);
        store.live_copied[i] = day->version;
        store.day_newest = kDayHistoryNewest + 1;
        if (day->last_slot > store.slots_loaded) {
            store.slots_loaded = static_cast<std::int16_t>(day->last_slot);
            store.minute_newest = static_cast<std::int16_t>(kMinuteHistoryNewest + day->last_slot);
        }
        ++copied;
    }
    return copied;
}

LiveLoad load_live_quotes(const Universe& u, UniverseStore& store, ex::LiveQuotes& live, const std::string& roc_text,
                          const LiveLoadHooks& hooks) {
    LiveLoad out;
    const std::vector<std::string> codes = live_scan_codes(u);
    out.codes = static_cast<int>(codes.size());
    const std::string of = "/" + std::to_string(codes.size());
    std::size_t asked = 0;
    while (!codes.empty()) {
        const ex::LiveTurn t = live.turn(ex::LiveFeed::scan, codes, {}, hooks.pump);
        out.requests += t.requests;
        if (t.end == ex::LiveTurn::End::asked) {
            if (!live.asked().empty()) asked += live.asked().back().size();
            say(hooks, "即時報價 " + std::to_string(std::min(asked, codes.size())) + of);
            if (t.cycle_done) {
                out.cycle_done = true;
                break;
            }
            continue;
        }
        if (t.end == ex::LiveTurn::End::blocked || t.end == ex::LiveTurn::End::failed) {
            out.fault = t.message;
            break;
        }
        if (t.end != ex::LiveTurn::End::not_due) break;  // outside the hours, or a day without trading
        // Not due: a back-off still standing ends the load (the cycle goes
        // on with the bars in the store); the pace is waited out.
        if (!live.fault().empty()) {
            out.fault = live.fault();
            break;
        }
        if (!hooks.wait) break;
        const double w = std::clamp(live.next_request_in(), kShortestPaceWait, kLongestPaceWait);
        if (!hooks.wait(w)) break;
    }
    out.cycle_seconds = live.cycle_seconds(ex::LiveFeed::scan);
    copy_live_days(u, store, live, roc_text);
    return out;
}

std::string live_cycle_text(const LiveLoad& l) {
    std::string t = "即時報價 " + std::to_string(l.codes) + " 檔";
    if (l.cycle_seconds) t += "一輪 " + std::to_string(std::lround(*l.cycle_seconds)) + " 秒";
    return t;
}

}  // namespace strategy::platform
