#include "chart/online/ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>

#include "chart/chart_state.h"
#include "chart/online/live_feed.h"
#include "chart/online/outside_pages.h"
#include "chart/online/page_fetch.h"
#include "chart/online/slot_feed.h"
#include "chart/shell/f_pan.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/names.h"
#include "data/db/online_sites.h"
#include "data/db/schema.h"
#include "data/db/user_errors.h"
#include "data/download/page_cells.h"
#include "platform/clock.h"

namespace chart {

namespace {

// Marks a refresh as running for as long as it lives.
class RefreshMark {
public:
    explicit RefreshMark(FeedState& f) : f_(f) { f_.refresh_busy = true; }
    ~RefreshMark() { f_.refresh_busy = false; }
    RefreshMark(const RefreshMark&) = delete;
    RefreshMark& operator=(const RefreshMark&) = delete;

private:
    FeedState& f_;
};

// "mmdd" of a date key; empty for a key that is no date.
std::string mmdd_of_key(const std::string& key) {
    const auto d = common::date_from_key(key);
    if (!d) return {};
    char t[8];
    std::snprintf(t, sizeof t, "%02d%02d", d->month, d->day);
    return t;
}

// The request stamp "emmddhhnnss": ROC year, month, day, hour, minute, second.
std::string request_stamp() {
    const auto now = platform::clock().now();
    char t[32];
    std::snprintf(t, sizeof t, "%d%02d%02d%02d%02d%02d", now.year() - common::kRocYearOffset, now.month(), now.day(),
                  now.hour(), now.minute(), now.second());
    return t;
}

std::string machine_date_key() {
    const auto now = platform::clock().now();
    return common::date_key(common::Date{now.year(), now.month(), now.day()});
}

// Reads the name of the tag whose "<" was just read, up to a blank or its
// ">" (carriage returns and line feeds skipped), and moves past the tag.
std::string read_tag(std::string_view text, std::size_t& i) {
    std::string name;
    bool in_name = true;
    while (i < text.size()) {
        const char c = text[i++];
        if (c == '>') break;
        if (c == '\r' || c == '\n') continue;
        if (c == ' ' || c == '\t') in_name = false;
        if (in_name) name += c;
    }
    return name;
}

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// The newest stored slot of the day in the stock's table; 0 when none.
int newest_stored_slot(db::Connection& c, const std::string& code, const std::string& date_key) {
    if (!c.table_exists(code)) return 0;
    auto v = c.scalar("select max(stk_hhmm) from " + db::quote_name(code) + " where stk_date = ?", {date_key});
    if (!v || v->is_null()) return 0;
    return common::slot_from_start_hhmm(v->as_text()).value_or(0);
}

// The stored close of the slot before `slot`; 0 when there is none.
float stored_close_before(db::Connection& c, const std::string& code, const std::string& date_key, int slot) {
    if (slot <= 1) return 0;
    auto v = c.scalar("select stk_c from " + db::quote_name(code) + " where stk_date = ? and stk_hhmm = ?",
                      {date_key, common::slot_start_hhmm(slot - 1)});
    return v ? static_cast<float>(v->as_real()) : 0.0f;
}

// The close of the newest day before the quote date in the day series.
float previous_close(const ChartDocument& s, int quote_day) {
    for (int i = s.day_count; i >= 1; --i) {
        if (static_cast<int>(s.day_series(i, col::date)) < quote_day) return s.day_series(i, col::close);
    }
    return 0;
}

// Host 2: the page of the outside site on setting line `line`, its request
// stamped now, fetched and read by `fetch` with dl_busy set meanwhile.
void fetch_outside_page(ChartWork& s, int line, const std::string& path_and_query,
                        const std::function<void(const std::string& url)>& fetch) {
    const std::string site = db::online_address(line);
    if (site.empty()) return;
    s.dl_busy = -1;
    fetch(site + path_and_query + request_stamp());
    s.dl_busy = 0;
}

void minute_refresh(f_pan& w, ChartWork& s, const ChartShared& shared, const std::string& code) {
    // A write of the bars that fails is told on the status line until one succeeds.
    struct TellStoreFault {
        f_pan& w;
        FeedState& feed;
        const std::string before;
        ~TellStoreFault() {
            if (!feed.store_fault.empty()) show_feed_fault(w, feed, feed.store_fault);
            else if (!before.empty() && feed.fault == before) show_feed_fault(w, feed, "");
        }
    } tell{w, s.feed, s.feed.store_fault};
    const std::string date_key = get_quote_date(s);
    const int start = first_refresh_slot(s, code, date_key);
    s.feed.resume_hhmm = common::slot_start_hhmm(start);
    if (s.quote_host == 1) {
        const std::string mmdd = mmdd_of_key(date_key);
        load_sql_sd(w, s, mmdd);
        load_sql_td(w, s, mmdd);
        save_ticks(s, code, date_key, start);
    } else if (s.quote_host == 2) {
        fetch_outside_page(s, kTickSiteLine, "tse/quote2FB.aspx?code=" + code + "&dmp=", [&](const std::string& url) {
            fetch_tick_page2(s, shared, url);
        });
    }
}

void daily_refresh(f_pan& w, ChartWork& s, ChartDocument& doc, const ChartShared& shared, const std::string& code) {
    if (s.quote_date.empty()) s.quote_date = common::date_key_to_picked(get_quote_date(s)).value_or("");
    if (s.quote_date.empty()) return;
    if (s.quote_host == 1) {
        const std::string mmdd = s.quote_date.substr(s.quote_date.size() - 4);
        load_sql_sd(w, s, mmdd);
        load_sql_td(w, s, mmdd);
        const auto q = fold_slots(s.feed, s.feed.quotes.row_of(std::stoi(code)), s.slot_count);
        if (!q) return;
        const int day = static_cast<int>(common::val(s.quote_date));
        doc.today_bar = {static_cast<float>(day),
                         q->open,
                         q->high,
                         q->low,
                         q->close,
                         cents_change(q->close, previous_close(doc, day)),
                         static_cast<float>(std::stoi(code)),
                         q->volume};
    } else if (s.quote_host == 2) {
        fetch_outside_page(s, kQuoteSiteLine, "asp/stockinfo/ps_quote1s.asp?stockid=" + code + "&dmp=",
                           [&](const std::string& url) { fetch_day_page(s, doc, shared, url); });
    }
}

}  // namespace

std::optional<std::string> feed_table_code(std::string_view stock_text) {
    const std::string code = common::trim(common::left_chars(stock_text, 4));
    if (code.size() < 3 || code.size() > 4) return std::nullopt;
    if (!std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    return code;
}

void load_ticks(f_pan& w, ChartState& s, std::string& code) {
    if (s.feed.refresh_busy) return;
    const auto table = feed_table_code(code);
    if (!table) return;
    code = *table;
    RefreshMark mark(s.feed);
    if (s.feed.live) live_refresh(w, s, *table);
    else if (s.period_mode >= 5) minute_refresh(w, s, s, *table);
    else daily_refresh(w, s, s, s, *table);
}

// ---- the trading date

std::string date_key_of_date_page(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // The next element whose tag name begins with "ti".
        while (i < text.size() && text[i] != '<') ++i;
        if (i >= text.size()) break;
        ++i;
        if (!starts_with(read_tag(text, i), "ti")) continue;
        std::string cell;
        auto kept = [&]() -> std::optional<std::string> {
            const std::string t = common::trim(cell);
            cell.clear();
            if (!starts_with(t, "20")) return std::nullopt;
            return t;
        };
        std::optional<std::string> found;
        while (i < text.size() && !found) {
            const char c = text[i++];
            if (c == '\r' || c == '\n') continue;
            if (c != '<') {
                cell += c;
                continue;
            }
            const std::string tag = read_tag(text, i);
            if (starts_with(tag, "/ti")) {
                found = kept();
                break;
            }
            if (starts_with(tag, "ti")) found = kept();
        }
        if (!found && i >= text.size()) found = kept();
        if (!found) continue;
        // yyyy/mm/dd
        const std::string& t = *found;
        if (t.size() < 10 || t[4] != '/' || t[7] != '/') return {};
        const std::string digits = t.substr(0, 4) + t.substr(5, 2) + t.substr(8, 2);
        const auto d = common::date_from_ad_text(digits);
        if (!d) return {};
        try {
            return common::date_key(*d);
        } catch (const std::exception&) {
            return {};
        }
    }
    return {};
}

void fetch_date_page(ChartWork& s, const std::string& url) {
    if (fetch_page_to_root_file(url, "tmp6.txt")) parse_date_page(s);
    s.dl_busy = 0;
}

void parse_date_page(ChartWork& s) {
    try {
        const auto file = db::folders().native_root_file("tmp6.txt");
        const std::string text = data::decode_page_text(common::read_file_bytes(file.string()));
        std::error_code ec;
        std::filesystem::remove(file, ec);
        s.feed.page_date = date_key_of_date_page(text);
    } catch (const std::exception&) {
        // A missing page leaves page_date as it was.
    }
    s.dl_busy = 0;
}

std::string get_quote_date(ChartWork& s) {
    const std::string site = db::online_address(kQuoteSiteLine);
    if (!site.empty()) {
        s.dl_busy = -1;
        fetch_date_page(s, site + "stock/2330");
    }
    if (!s.feed.page_date.empty()) return s.feed.page_date;
    return machine_date_key();
}

// ---- today's quotes from the slots

std::optional<DayQuote> fold_slots(const FeedState& feed, int row, int slot_count) {
    if (row < 1 || row > kQuoteRows || slot_count < 1) return std::nullopt;
    const auto& slots = feed.slot_quotes[static_cast<std::size_t>(row)];
    const int last = std::min(slot_count, kLastSlot);
    std::optional<DayQuote> d;
    double volume = 0;
    for (int k = 1; k <= last; ++k) {
        const SlotQuote& q = slots[static_cast<std::size_t>(k)];
        volume += q.volume;
        // A slot without a price (no trade yet) moves no price.
        if (q.open <= 0) continue;
        if (!d) {
            d = DayQuote{q.open, q.open, q.open, q.close, 0};
        }
        d->high = std::max(d->high, q.high);
        d->low = std::min(d->low, q.low);
        d->close = q.close;
    }
    if (!d) return std::nullopt;
    d->volume = static_cast<float>(volume);
    return d;
}

float cents_change(double close, double prev) { return static_cast<float>(std::round((close - prev) * 100) / 100); }

// ---- five-minute rows

int first_refresh_slot(const ChartWork& s, const std::string& code, const std::string& date_key) {
    if (s.tick_resume != 1) return 1;
    try {
        auto c = db::open_db(db::Database::minuate);
        return std::max(1, newest_stored_slot(c, code, date_key));
    } catch (const std::exception&) {
        return 1;
    }
}

void save_ticks(ChartWork& s, const std::string& code, const std::string& date_key, int first_slot) {
    FeedState& feed = s.feed;
    const int row = feed.quotes.row_of(std::stoi(code));
    if (row == 0 || first_slot < 1 || s.slot_count < first_slot) return;
    const int last = std::min(s.slot_count, kLastSlot);
    const auto& slots = feed.slot_quotes[static_cast<std::size_t>(row)];
    for (int k = first_slot; k <= last; ++k) {
        const SlotQuote& q = slots[static_cast<std::size_t>(k)];
        feed.min_bars[static_cast<std::size_t>(k)] = {
            static_cast<float>(common::val(common::slot_start_hhmm(k))), q.open, q.high, q.low, q.close, q.volume};
    }
    store_min_bars(s, code, date_key, first_slot, last);
}

bool store_min_bars(ChartWork& s, const std::string& code, const std::string& date_key, int first, int last,
                    bool keep_busier_rows) {
    auto& bars = s.feed.min_bars;
    first = std::max(first, 1);
    last = std::min(last, kLastSlot);
    while (first <= last && bars[static_cast<std::size_t>(first)][mb_open] <= 0) ++first;
    while (last >= first && bars[static_cast<std::size_t>(last)][mb_open] <= 0) --last;
    if (first > last) return false;
    try {
        auto c = db::open_db(db::Database::minuate);
        db::create_code_table(c, db::CodeTable::minute, code);
        db::Transaction t(c);
        if (s.tick_resume == 2) c.exec("delete from " + db::quote_name(code) + " where stk_date = ?", {date_key});
        for (int m = first; m <= last; ++m) {
            auto& b = bars[static_cast<std::size_t>(m)];
            if (b[mb_volume] == 0) {
                float prev = m > 1 ? bars[static_cast<std::size_t>(m - 1)][mb_close] : 0.0f;
                if (prev <= 0) prev = stored_close_before(c, code, date_key, m);
                if (prev <= 0) prev = b[mb_close];
                if (prev <= 0) continue;
                b[mb_open] = b[mb_high] = b[mb_low] = b[mb_close] = prev;
            }
            if (keep_busier_rows) {
                const auto stored =
                    c.scalar("select qty from " + db::quote_name(code) + " where stk_date = ? and stk_hhmm = ?",
                             {date_key, common::slot_start_hhmm(m)});
                if (stored && !stored->is_null() && stored->as_real() > b[mb_volume]) continue;
            }
            db::upsert(c, code, {{"stk_date", date_key}, {"stk_hhmm", common::slot_start_hhmm(m)}},
                       {{"stk_o", b[mb_open]},
                        {"stk_h", b[mb_high]},
                        {"stk_l", b[mb_low]},
                        {"stk_c", b[mb_close]},
                        {"qty", b[mb_volume]}});
        }
        t.commit();
    } catch (const std::exception& e) {
        s.feed.store_fault = db::logged_message(e);
        return false;
    }
    s.feed.store_fault.clear();
    if (s.tick_resume == 2) s.tick_resume = 1;
    stamp_refresh(s, std::stoi(code));
    return true;
}

void stamp_refresh(ChartWork& s, int code) {
    const auto seconds = static_cast<float>(std::floor(platform::clock().now().seconds));
    for (int k = 1; k <= s.onstk_count; ++k) {
        if (static_cast<int>(s.onstk_pts[static_cast<std::size_t>(k)][0]) == code) {
            s.onstk_pts[static_cast<std::size_t>(k)][1] = seconds;
            return;
        }
    }
    if (s.onstk_count >= kMaxRefreshStocks) return;
    ++s.onstk_count;
    s.onstk_pts[static_cast<std::size_t>(s.onstk_count)] = {static_cast<float>(code), seconds};
}

}  // namespace chart
