#include "strategy/platform/rt_slots.h"

#include <algorithm>
#include <array>
#include <exception>

#include "common/dates.h"
#include "common/numbers.h"
#include "data/db/databases.h"
#include "data/db/schema.h"
#include "data/db/user_errors.h"
#include "data/remote/odbc_connection.h"
#include "data/remote/online_tables.h"

namespace strategy::platform {

namespace {

int first_position(ListKind kind) { return kind == ListKind::first ? 1 : kFirstListEnd + 1; }

int today_number(const std::string& roc_text) { return static_cast<int>(common::val(roc_text)); }

void say(const SlotHooks& hooks, const std::string& text) {
    if (hooks.show_message) hooks.show_message(text);
}

void pump(const SlotHooks& hooks) {
    if (hooks.pump) hooks.pump();
}

// Row `at` becomes `bar`; at the end it is added.
void put_row(ind::Bars& b, int at, const ind::Bar& bar) {
    if (at >= b.size()) {
        b.append(bar);
        return;
    }
    const auto i = static_cast<std::size_t>(at);
    b.date[i] = bar.date;
    b.hhmm[i] = bar.hhmm;
    b.open[i] = bar.open;
    b.high[i] = bar.high;
    b.low[i] = bar.low;
    b.close[i] = bar.close;
    b.change[i] = bar.change;
    b.volume[i] = bar.volume;
}

// The close before today's first slot: the last earlier five-minute bar, or
// the last earlier day when there is none.
float close_before_today(const eval::StockRows& rows, int start, int today) {
    if (start > 0) return rows.five.close[static_cast<std::size_t>(start - 1)];
    return close_before(rows.day, today);
}

}  // namespace

int today_five_start(const ind::Bars& five, int today) {
    int i = five.size();
    while (i > 0 && five.date[static_cast<std::size_t>(i - 1)] == today) --i;
    return i;
}

void put_today_slot(eval::StockRows& rows, int today, int slot, ind::Bar bar) {
    ind::Bars& five = rows.five;
    const int start = today_five_start(five, today);
    while (five.size() - start < slot - 1) {
        const float last = five.empty() ? bar.open : five.close.back();
        const int s = five.size() - start + 1;
        five.append(ind::Bar{today, static_cast<std::int16_t>(common::val(common::slot_end_hhmm(s))), last, last, last,
                             last, 0, 0});
    }
    const int at = start + slot - 1;
    const float prev =
        at > start ? five.close[static_cast<std::size_t>(at - 1)] : close_before_today(rows, start, today);
    bar.change = bar.close - prev;
    put_row(five, at, bar);
    // A reloaded slot changes the next slot's change.
    if (at + 1 < five.size())
        five.change[static_cast<std::size_t>(at + 1)] = five.close[static_cast<std::size_t>(at + 1)] - bar.close;
}

void put_today_row(eval::StockRows& rows, const ind::Bar& bar) {
    ind::Bars& day = rows.day;
    const bool has_today = !day.empty() && day.date.back() == bar.date;
    if (!has_today && !rows.chips.empty() && rows.chips.size() == static_cast<std::size_t>(day.size()))
        rows.chips.push_back(rows.chips.back());
    put_row(day, has_today ? day.size() - 1 : day.size(), bar);
}

float close_before(const ind::Bars& day, int today) {
    for (int i = day.size() - 1; i >= 0; --i)
        if (day.date[static_cast<std::size_t>(i)] < today) return day.close[static_cast<std::size_t>(i)];
    return 0;
}

struct RemoteSlotSource::Link {
    std::optional<remote::Connection> c;
};

RemoteSlotSource::RemoteSlotSource() : link_(std::make_unique<Link>()) {}
RemoteSlotSource::~RemoteSlotSource() = default;

bool RemoteSlotSource::open() {
    link_->c.reset();
    try {
        auto s = remote::server_settings(remote::Server::quotes);
        if (!s) return false;
        auto c = remote::Connection::open(*s);
        if (!c) return false;
        link_->c.emplace(std::move(*c));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<std::optional<std::string>> RemoteSlotSource::read(const std::string& key) {
    if (!link_->c) return std::nullopt;
    try {
        auto r = remote::read_slot_data(*link_->c, key);
        if (!r) return std::nullopt;
        return *r;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void RemoteSlotSource::close() { link_->c.reset(); }

bool load_rt_slots(Universe& u, UniverseStore& store, SlotSource& src, ListKind kind, const std::string& roc_text,
                   const SlotHooks& hooks) {
    if (!src.open()) {
        say(hooks, kSlotLinkFailed);
        return false;
    }
    int start = 0;
    if (kind == ListKind::first) {
        store.slot_pass_start = store.slots_loaded;
        if (store.slots_loaded == 0) store.slots_loaded = 1;
        start = store.slots_loaded;
    } else {
        if (store.slot_pass_start == 0) store.slot_pass_start = 1;
        start = store.slot_pass_start;
    }
    const std::string mmdd = roc_text.size() >= 4 ? roc_text.substr(roc_text.size() - 4) : roc_text;
    const remote::Market market = kind == ListKind::first ? remote::Market::listed : remote::Market::otc;
    bool ok = true;
    for (int s = start; s <= common::kFiveMinuteSlots; ++s) {
        say(hooks, "載入即時資料 " + std::to_string(s) + "/" + std::to_string(common::kFiveMinuteSlots));
        pump(hooks);
        const auto row = src.read(remote::slot_key(mmdd, market, s));
        if (!row) {
            say(hooks, kSlotLinkFailed);
            ok = false;
            break;
        }
        if (!*row) break;
        store.slots_loaded = static_cast<std::int16_t>(s);
        parse_rt_slot(u, store, kind, **row, s, roc_text);
        store.day_newest = kDayHistoryNewest + 1;
        pump(hooks);
    }
    src.close();
    return ok;
}

void parse_rt_slot(Universe& u, UniverseStore& store, ListKind kind, std::string_view data, int slot,
                   const std::string& roc_text) {
    if (slot < 1 || slot > common::kFiveMinuteSlots) return;
    const int today = today_number(roc_text);
    const auto hhmm = static_cast<std::int16_t>(common::val(common::slot_end_hhmm(slot)));
    const int first = first_position(kind) - 1;
    remote::for_each_slot_record(data, [&](int n, const std::optional<remote::SlotRecord>& r) {
        const int record = first + n;
        if (!r || record > u.universe_count || record > kMaxPositions) return;
        auto& rows = store.rows[static_cast<std::size_t>(record)];
        put_today_slot(rows, today, slot, ind::Bar{today, hhmm, r->open, r->high, r->low, r->close, 0, r->volume});
        store.trade_units[static_cast<std::size_t>(record)] = {r->unit_last, r->unit_before};
    });
    store.minute_newest = static_cast<std::int16_t>(kMinuteHistoryNewest + slot);
}

void build_today_bars(const Universe& u, UniverseStore& store, const std::string& roc_text) {
    const int today = today_number(roc_text);
    for (int p = 1; p <= u.universe_count && p <= kMaxPositions; ++p) {
        eval::StockRows& rows = store.rows[static_cast<std::size_t>(p)];
        const int start = today_five_start(rows.five, today);
        const int end = std::min(rows.five.size(), start + store.slots_loaded);
        if (start >= end) continue;
        ind::Bar d{today, 0, rows.five.open[static_cast<std::size_t>(start)], 0, 0, 0, 0, 0};
        d.high = d.low = d.open;
        for (int i = start; i < end; ++i) {
            const auto k = static_cast<std::size_t>(i);
            d.high = std::max(d.high, rows.five.high[k]);
            d.low = std::min(d.low, rows.five.low[k]);
            d.volume += rows.five.volume[k];
        }
        d.close = rows.five.close[static_cast<std::size_t>(end - 1)];
        const ind::Bars& day = rows.day;
        const bool has_today = !day.empty() && day.date.back() == today;
        const int prev = day.size() - (has_today ? 2 : 1);
        d.change = prev >= 0 ? d.close - day.close[static_cast<std::size_t>(prev)] : 0;
        put_today_row(rows, d);
    }
}

TodaySave save_today_bars(const Universe& u, const UniverseStore& store, const std::string& code,
                          const std::string& date_key) {
    int p = 0;
    for (int i = 1; i <= u.universe_count && i <= kMaxPositions; ++i)
        if (u.universe_codes[static_cast<std::size_t>(i)] == code) {
            p = i;
            break;
        }
    if (p == 0 || !is_list_code(code)) return {};
    const eval::StockRows& rows = store.rows[static_cast<std::size_t>(p)];
    const auto today = common::date_number_from_key(date_key);
    if (!today) return {};
    // Slots before the first one with quotes are fillers of the store, never rows of the day.
    const int first_slot = std::max<int>(1, store.today_first_slot[static_cast<std::size_t>(p)]);
    try {
        if (!rows.day.empty() && rows.day.date.back() == *today && rows.day.close.back() > 0) {
            auto user = db::open_db(db::Database::user);
            db::create_code_table(user, db::CodeTable::day, code);
            const ind::Bar b = rows.day.at(rows.day.size() - 1);
            db::upsert_day_row(user, code, date_key,
                               {{"stk_o", b.open},
                                {"stk_h", b.high},
                                {"stk_l", b.low},
                                {"stk_c", b.close},
                                {"stk_diff", b.change},
                                {"stk_qty", b.volume}});
        }
        const int start = today_five_start(rows.five, *today);
        if (start + first_slot - 1 < rows.five.size()) {
            auto minute = db::open_db(db::Database::minuate);
            db::create_code_table(minute, db::CodeTable::minute, code);
            db::Transaction t(minute);
            for (int i = start + first_slot - 1; i < rows.five.size() && i - start < common::kFiveMinuteSlots; ++i) {
                const ind::Bar b = rows.five.at(i);
                db::upsert(
                    minute, code, {{"stk_date", date_key}, {"stk_hhmm", common::slot_start_hhmm(i - start + 1)}},
                    {{"stk_o", b.open}, {"stk_h", b.high}, {"stk_l", b.low}, {"stk_c", b.close}, {"qty", b.volume}});
            }
            t.commit();
        }
    } catch (const std::exception& e) {
        return {false, db::logged_message(e)};
    }
    return {true, {}};
}

}  // namespace strategy::platform
