#include "data/exchange/mis_quotes.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <future>
#include <set>
#include <thread>

#include "common/json.h"
#include "common/stock.h"
#include "data/db/sample_folder.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/names.h"
#include "data/exchange/page_values.h"
#include "data/exchange/sources.h"
#include "platform/clock.h"

namespace data::exchange {

namespace {

using common::JsonValue;

// A figure of a record: nothing for a missing key, "-" or "" (and the
// pages' other blanks); a number; anything else refuses the answer.
Figure figure_of(const JsonValue& rec, std::string_view key, const std::string& code) {
    const JsonValue* v = rec.find(key);
    if (!v || v->is_null()) return std::nullopt;
    if (v->is_number()) return v->number;
    if (!v->is_string()) throw MisAnswerError("即時報價 " + code + " 的「" + std::string(key) + "」不是數字");
    const NumberCell c = read_number_cell(v->text);
    if (c.kind == CellKind::value) return c.value;
    if (c.kind == CellKind::blank) return std::nullopt;
    throw MisAnswerError("即時報價 " + code + " 的「" + std::string(key) + "」不是數字：" + v->text);
}

std::string text_of(const JsonValue& rec, std::string_view key) {
    const JsonValue* v = rec.find(key);
    return v && v->is_string() ? v->text : std::string();
}

// The "_"-joined figures of a book side ("593.0000_594.0000_..._"); "-" or
// "" stand for a level without a figure.
std::vector<std::optional<double>> book_figures(const JsonValue& rec, std::string_view key, const std::string& code) {
    std::vector<std::optional<double>> out;
    const JsonValue* v = rec.find(key);
    if (!v || v->is_null()) return out;
    if (!v->is_string()) throw MisAnswerError("即時報價 " + code + " 的「" + std::string(key) + "」不是文字");
    std::string_view t = v->text;
    while (!t.empty() && out.size() < kMisBookLevels) {
        const std::size_t cut = t.find('_');
        const std::string_view part = t.substr(0, cut);
        t = cut == std::string_view::npos ? std::string_view() : t.substr(cut + 1);
        if (part.empty() && cut == std::string_view::npos) break;
        const NumberCell c = read_number_cell(part);
        if (c.kind == CellKind::bad)
            throw MisAnswerError("即時報價 " + code + " 的「" + std::string(key) + "」不是數字：" + v->text);
        out.push_back(c.kind == CellKind::value ? std::optional<double>(c.value) : std::nullopt);
    }
    return out;
}

// Levels of one side: prices with their sizes, best first; a level without
// a price (or a price of 0, a market order at the auction) is left out.
std::vector<MisLevel> book_side(const JsonValue& rec, std::string_view prices, std::string_view sizes,
                                const std::string& code) {
    const auto p = book_figures(rec, prices, code);
    const auto s = book_figures(rec, sizes, code);
    std::vector<MisLevel> out;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (!p[i] || *p[i] <= 0) continue;
        out.push_back({*p[i], i < s.size() && s[i] ? *s[i] : 0.0});
    }
    return out;
}

std::optional<int> seconds_of(std::string_view t) {
    if (t.size() != 8 || t[2] != ':' || t[5] != ':') return std::nullopt;
    auto two = [&](std::size_t at) -> int {
        if (t[at] < '0' || t[at] > '9' || t[at + 1] < '0' || t[at + 1] > '9') return -1;
        return (t[at] - '0') * 10 + (t[at + 1] - '0');
    };
    const int h = two(0), m = two(3), s = two(6);
    if (h < 0 || m < 0 || s < 0 || h > 23 || m > 59 || s > 59) return std::nullopt;
    return h * 3600 + m * 60 + s;
}

bool is_code_text(std::string_view c) {
    if (c.empty() || c.size() > 12) return false;
    return std::all_of(c.begin(), c.end(), [](char ch) {
        return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    });
}

MisQuote read_record(const JsonValue& rec) {
    if (!rec.is_object()) throw MisAnswerError("即時報價資料的 msgArray 含有不是物件的項目");
    MisQuote q;
    q.code = text_of(rec, "c");
    if (!is_code_text(q.code)) throw MisAnswerError("即時報價資料的股票代號無法辨識：「" + q.code + "」");
    const std::string ex = text_of(rec, "ex");
    if (ex == "tse") q.market = Market::listed;
    else if (ex == "otc") q.market = Market::otc;
    else throw MisAnswerError("即時報價 " + q.code + " 的市場別無法辨識：「" + ex + "」");
    q.name = clean_name(text_of(rec, "n"));
    const std::string d = text_of(rec, "d");
    const auto date = d.size() == 8 ? common::date_from_ad_text(d) : std::nullopt;
    if (!date) throw MisAnswerError("即時報價 " + q.code + " 的日期無法辨識：「" + d + "」");
    q.date = *date;
    const std::string t = text_of(rec, "t");
    const auto secs = seconds_of(t);
    if (!secs) throw MisAnswerError("即時報價 " + q.code + " 的時間無法辨識：「" + t + "」");
    q.seconds = *secs;
    q.last = figure_of(rec, "z", q.code);
    q.last_volume = figure_of(rec, "tv", q.code);
    q.day_volume = figure_of(rec, "v", q.code);
    q.open = figure_of(rec, "o", q.code);
    q.high = figure_of(rec, "h", q.code);
    q.low = figure_of(rec, "l", q.code);
    q.prev_close = figure_of(rec, "y", q.code);
    q.limit_up = figure_of(rec, "u", q.code);
    q.limit_down = figure_of(rec, "w", q.code);
    q.bids = book_side(rec, "b", "g", q.code);
    q.asks = book_side(rec, "a", "f", q.code);
    return q;
}

std::string join_channels(const std::vector<std::string>& channels) {
    std::string out;
    for (const auto& c : channels) {
        if (!out.empty()) out += "%7C";  // "|"
        out += c;
    }
    return out;
}

float cents(double v) { return static_cast<float>(std::round(v * 100) / 100); }

double seconds_since_epoch(const platform::LocalDateTime& t) {
    return std::chrono::duration<double>(t.time_point().time_since_epoch()).count();
}

common::Date date_of(const platform::LocalDateTime& t) { return common::Date{t.year(), t.month(), t.day()}; }

std::string seconds_text(double ms) { return std::to_string(static_cast<long long>(std::ceil(ms / 1000))) + " 秒"; }

// The volume of today's stored slots before `slot` (minuate.fan), when the
// stored rows run up to the slot just before it. `c` is opened on first use
// and kept for the other codes of the same answer.
std::optional<double> stored_seed_volume(std::optional<db::Connection>& c, const std::string& code,
                                         const common::Date& day, int slot) {
    try {
        if (!db::folders().is_set() || slot < 2) return std::nullopt;
        if (!c) c.emplace(db::open_db(db::Database::minuate));
        if (!c->table_exists(code)) return std::nullopt;
        auto rows = c->query("select stk_hhmm, qty from " + db::quote_name(code) +
                                 " where stk_date = ? and stk_hhmm < ? order by stk_hhmm",
                             {common::date_key(day), common::slot_start_hhmm(slot)});
        double sum = 0;
        int newest = 0;
        while (rows.next()) {
            sum += rows.real(1);
            newest = common::slot_from_start_hhmm(rows.text(0)).value_or(newest);
        }
        if (newest != slot - 1) return std::nullopt;
        return sum;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// ---- one answer

MisAnswer read_mis_answer(std::string_view body) {
    if (looks_like_html(body) || is_block_page(body))
        throw MisAnswerError("即時報價服務回覆的是網頁而不是報價資料（可能已被封鎖或網址已變更）");
    JsonValue root;
    try {
        common::JsonLimits limits;
        limits.max_bytes = kMisMaxAnswerBytes;
        limits.max_depth = 8;
        root = common::parse_json(body, limits);
    } catch (const common::JsonError& e) {
        throw MisAnswerError(std::string("即時報價資料不是正確的 JSON：") + e.what());
    }
    if (!root.is_object()) throw MisAnswerError("即時報價資料的格式不對（不是物件）");
    if (const JsonValue* rc = root.find("rtcode"); rc && rc->is_string() && rc->text != "0000") {
        throw MisAnswerError("即時報價服務回覆錯誤（" + rc->text + "：" + text_of(root, "rtmessage") + "）");
    }
    const JsonValue* list = root.find("msgArray");
    if (!list || !list->is_array()) throw MisAnswerError("即時報價資料沒有 msgArray");
    MisAnswer out;
    if (const JsonValue* delay = root.find("userDelay")) {
        double ms = -1;
        if (delay->is_number()) ms = delay->number;
        else if (delay->is_string() && read_number_cell(delay->text).kind == CellKind::value)
            ms = read_number_cell(delay->text).value;
        if (ms >= 0 && ms <= 3600000) out.user_delay_ms = static_cast<int>(ms);
    }
    out.quotes.reserve(list->items.size());
    for (const JsonValue& rec : list->items) out.quotes.push_back(read_record(rec));
    return out;
}

std::string mis_channel(std::string_view code, Market market) {
    const std::string prefix = market == Market::otc ? "otc_" : "tse_";
    if (code == "000") return "tse_t00.tw";
    if (code == "001") return "otc_o00.tw";
    return prefix + std::string(code) + ".tw";
}

std::string program_code_of(std::string_view mis_code, Market market) {
    if (mis_code == "t00" && market == Market::listed) return "000";
    if (mis_code == "o00" && market == Market::otc) return "001";
    return std::string(mis_code);
}

std::string mis_query_url(std::string_view base, const std::vector<std::string>& channels, std::int64_t stamp_ms) {
    std::string url(base);
    url += url.find('?') == std::string::npos ? '?' : '&';
    url += "ex_ch=" + join_channels(channels) + "&json=1&delay=0&_=" + std::to_string(stamp_ms);
    return url;
}

std::string mis_cookie_url(std::string_view base) {
    const std::size_t scheme = base.find("://");
    const std::size_t host_end = scheme == std::string_view::npos ? base.find('/') : base.find('/', scheme + 3);
    return std::string(base.substr(0, host_end)) + "/stock/index.jsp";
}

// ---- the day of one code

std::optional<int> live_slot_of(int seconds) {
    if (seconds < kLiveOpenSeconds || seconds >= 13 * 3600 + 40 * 60) return std::nullopt;
    return std::min(common::kFiveMinuteSlots, (seconds - kLiveOpenSeconds) / 300 + 1);
}

bool LiveDay::apply(const MisQuote& q, std::optional<double> seed_volume) {
    if (has_quote) {
        if (q.date < held.date) return false;
        if (q.date == held.date && q.seconds < held.seconds) return false;
        if (q.date > held.date) {
            const std::uint64_t v = version;
            *this = LiveDay{};
            version = v;
        }
    }
    const bool first = !has_quote;
    const Figure prev_high = held.high, prev_low = held.low;
    const std::optional<double> seen = volume_seen;

    // The merged quote: a figure the snapshot lacks keeps the one held.
    auto take = [](Figure& held_f, const Figure& f) {
        if (f) held_f = f;
    };
    held.code = q.code;
    held.name = q.name.empty() ? held.name : q.name;
    held.market = q.market;
    held.date = q.date;
    held.seconds = q.seconds;
    take(held.last, q.last);
    take(held.last_volume, q.last_volume);
    take(held.day_volume, q.day_volume);
    take(held.open, q.open);
    take(held.high, q.high);
    take(held.low, q.low);
    take(held.prev_close, q.prev_close);
    take(held.limit_up, q.limit_up);
    take(held.limit_down, q.limit_down);
    held.bids = q.bids;
    held.asks = q.asks;
    has_quote = true;
    ++version;
    if (q.seconds >= kLiveCloseSeconds) closing_seen = true;

    const auto s = live_slot_of(q.seconds);
    if (!s) return true;
    auto mark = [&](int k) { first_dirty = first_dirty == 0 ? k : std::min(first_dirty, k); };

    // The volume of the slot: the day volume's rise since the quote before.
    double traded = 0;
    if (held.day_volume) {
        const double base = seen ? *seen : (*s == 1 ? 0.0 : seed_volume.value_or(*held.day_volume));
        traded = std::max(0.0, *held.day_volume - base);
        volume_seen = std::max(base, *held.day_volume);
    }

    // Slots passed without a quote: flat bars at the close before them.
    if (last_slot > 0) {
        for (int k = last_slot + 1; k < *s; ++k) {
            const float c = slots[static_cast<std::size_t>(last_slot)].close;
            LiveSlot& f = slots[static_cast<std::size_t>(k)];
            if (f.has) continue;
            f = LiveSlot{c, c, c, c, 0, true};
            mark(k);
        }
    }

    LiveSlot& b = slots[static_cast<std::size_t>(*s)];
    const Figure p = held.last;
    if (!b.has) {
        if (!p) {
            // Trades without a price seen yet: the volume waits in the slot.
            b.volume += traded;
            return true;
        }
        auto open = static_cast<float>(*p);
        // The day's first slot seen from its start opens at the day's open
        // and has seen the day's high and low.
        const bool from_start = first && *s == 1;
        if (from_start && held.open) open = static_cast<float>(*held.open);
        b.open = b.high = b.low = b.close = open;
        b.has = true;
        if (from_start && held.high) b.high = std::max(b.high, static_cast<float>(*held.high));
        if (from_start && held.low) b.low = std::min(b.low, static_cast<float>(*held.low));
    }
    if (p) {
        const auto price = static_cast<float>(*p);
        b.high = std::max(b.high, price);
        b.low = std::min(b.low, price);
        b.close = price;
    }
    // A new high or low of the day since the quote before was made in this slot.
    if (!first) {
        if (held.high && prev_high && *held.high > *prev_high)
            b.high = std::max(b.high, static_cast<float>(*held.high));
        if (held.low && prev_low && *held.low < *prev_low) b.low = std::min(b.low, static_cast<float>(*held.low));
    }
    b.volume += traded;
    last_slot = std::max(last_slot, *s);
    mark(*s);
    return true;
}

std::optional<LiveBar> LiveDay::bar() const {
    if (!has_quote || !held.last) return std::nullopt;
    LiveBar out;
    out.date = held.date;
    out.close = static_cast<float>(*held.last);
    float first_open = 0, high = out.close, low = out.close;
    double volume = 0;
    for (int k = 1; k <= common::kFiveMinuteSlots; ++k) {
        const LiveSlot& sl = slots[static_cast<std::size_t>(k)];
        if (!sl.has) continue;
        if (first_open == 0) first_open = sl.open;
        high = std::max(high, sl.high);
        low = std::min(low, sl.low);
        volume += sl.volume;
    }
    out.open = held.open ? static_cast<float>(*held.open) : (first_open > 0 ? first_open : out.close);
    out.high = std::max(held.high ? static_cast<float>(*held.high) : high, std::max(out.open, out.close));
    out.low = std::min(held.low ? static_cast<float>(*held.low) : low, std::min(out.open, out.close));
    out.volume = held.day_volume ? *held.day_volume : volume;
    out.prev_close = held.prev_close ? static_cast<float>(*held.prev_close) : 0.0f;
    out.change = out.prev_close > 0 ? cents(double(out.close) - double(out.prev_close)) : 0.0f;
    return out;
}

// ---- the source

LiveQuotes::LiveQuotes(RequestQueue& queue, LiveOptions options) : queue_(queue), options_(std::move(options)) {}

void LiveQuotes::reset() {
    days_.clear();
    cursors_.clear();
    markets_.clear();
    markets_loaded_ = false;
    fault_.clear();
    session_ = false;
    next_at_ = 0;
    back_off_ms_ = 0;
    today_ = {};
    today_trades_ = false;
    today_checked_ = false;
    last_probe_ = -1e18;
    base_.clear();
    waiting_.clear();
    served_.clear();
    served_at_.clear();
    last_served_.reset();
    last_request_at_ = -1e18;
}

double LiveQuotes::clock_seconds() const { return seconds_since_epoch(platform::clock().now()); }

const LiveDay* LiveQuotes::day(std::string_view code) const {
    const auto it = days_.find(code);
    if (it == days_.end() || !it->second.has_quote || it->second.held.date != today_) return nullptr;
    return &it->second;
}

LiveDay* LiveQuotes::day(std::string_view code) {
    return const_cast<LiveDay*>(static_cast<const LiveQuotes&>(*this).day(code));
}

double LiveQuotes::next_request_in() const {
    double at = next_at_;
    if (!today_trades_) at = std::max(at, last_probe_ + std::chrono::duration<double>(kLiveProbeInterval).count());
    return std::max(0.0, at - clock_seconds());
}

std::optional<double> LiveQuotes::cycle_seconds(LiveFeed feed) const {
    const auto it = cursors_.find(feed);
    return it == cursors_.end() ? std::nullopt : it->second.last_cycle;
}

bool LiveQuotes::trading_day(const common::Date& today) {
    if (options_.calendar_day) return options_.calendar_day(today);
    try {
        if (!db::folders().is_set()) return false;
        auto user = db::open_db(db::Database::user);
        if (!user.table_exists(common::kReferenceStock)) return false;
        return user
            .scalar("select 1 from " + db::quote_name(common::kReferenceStock) + " where stk_date = ?",
                    {common::date_key(today)})
            .has_value();
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<Market> LiveQuotes::market(const std::string& code) {
    if (code == "000") return Market::listed;
    if (code == "001") return Market::otc;
    if (options_.market_of) {
        auto it = markets_.find(code);
        if (it == markets_.end()) it = markets_.emplace(code, options_.market_of(code)).first;
        return it->second;
    }
    if (!markets_loaded_) {
        markets_loaded_ = true;
        try {
            if (db::folders().is_set()) {
                auto comb = db::open_db(db::Database::comb);
                auto rows = comb.query("select stk_no, market from stkname");
                while (rows.next()) {
                    const auto m = rows.integer(1);
                    if (m == static_cast<int>(Market::listed) || m == static_cast<int>(Market::otc))
                        markets_[rows.text(0)] = static_cast<Market>(m);
                }
            }
        } catch (const std::exception&) {
            // Without stkname both exchanges are asked.
        }
    }
    const auto it = markets_.find(code);
    return it == markets_.end() ? std::nullopt : it->second;
}

void LiveQuotes::back_off(double now, const std::string& message) {
    back_off_ms_ = back_off_ms_ == 0 ? static_cast<double>(kLiveFirstBackOff.count())
                                     : std::min(back_off_ms_ * 2, static_cast<double>(kLiveLastBackOff.count()));
    next_at_ = now + back_off_ms_ / 1000;
    fault_ = message + "，" + seconds_text(back_off_ms_) + "後重試";
}

LiveQuotes::Plan LiveQuotes::plan_batch(LiveFeed feed, const std::vector<std::string>& codes,
                                        const std::vector<std::string>& riders, bool after_close) {
    // The riders, then the feed's next codes; after the close only the codes
    // still without their closing quote.
    Plan plan;
    std::set<std::string, std::less<>> in_batch;
    auto wanted = [&](const std::string& c) {
        if (c.empty() || c.size() > 6 || in_batch.count(c)) return false;
        if (!std::all_of(c.begin(), c.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) return false;
        if (after_close) {
            const LiveDay* d = day(c);
            if (d && d->closing_seen) return false;
        }
        return true;
    };
    const std::size_t room = static_cast<std::size_t>(std::max(1, options_.batch_codes));
    for (const auto& r : riders)
        if (plan.batch.size() < room && wanted(r)) {
            plan.batch.push_back(r);
            in_batch.insert(r);
        }
    Cursor& cur = cursors_[feed];
    if (cur.next >= codes.size()) cur.next = 0;
    std::size_t i = cur.next;
    while (i < codes.size() && plan.batch.size() < room) {
        const std::string& c = codes[i++];
        if (wanted(c)) {
            plan.batch.push_back(c);
            in_batch.insert(c);
        }
    }
    plan.next = i;
    plan.wraps = i >= codes.size();
    return plan;
}

LiveTurn LiveQuotes::turn(LiveFeed feed, const std::vector<std::string>& codes, const std::vector<std::string>& riders,
                          const std::function<void()>& pump) {
    LiveTurn out;
    if (busy_) return out;
    const platform::LocalDateTime local = platform::clock().now();
    const common::Date today = date_of(local);
    if (today != today_) {
        today_ = today;
        today_trades_ = false;
        today_checked_ = false;
        last_probe_ = -1e18;
        fault_.clear();
        waiting_.clear();
        served_.clear();
    }
    const int sec = static_cast<int>(local.seconds);
    if (sec < kLiveOpenSeconds || sec >= kLiveCloseGraceEnd) {
        out.end = LiveTurn::End::outside_hours;
        return out;
    }
    if (!today_trades_ && !today_checked_) {
        today_checked_ = true;
        today_trades_ = trading_day(today);
    }
    const double now = seconds_since_epoch(local);
    const bool probing = !today_trades_;
    if (probing) {
        if (sec >= kLiveProbeEnd) {
            out.end = LiveTurn::End::closed_day;
            return out;
        }
        if (now - last_probe_ < std::chrono::duration<double>(kLiveProbeInterval).count()) return out;
    }
    // A batch of this feed that another feed's turn asked since its last call.
    if (const auto it = served_.find(feed); it != served_.end()) {
        out = it->second;
        served_.erase(it);
        return out;
    }
    Plan plan = plan_batch(feed, codes, riders, sec >= kLiveCloseSeconds);
    if (plan.batch.empty()) {
        if (sec >= kLiveCloseSeconds) out.end = LiveTurn::End::outside_hours;
        return out;
    }
    if (now < next_at_) {
        // Waiting for the pace: noted, so that the feed's turn comes next.
        if (!waiting_.count(feed) || waiting_[feed].at < last_request_at_) waiting_[feed] = Waiting{now, plan};
        return out;
    }

    // Fair turns: the feed served last gives the request to a feed that has
    // waited for the pace since it (the one served longest ago first), and
    // the request asks that feed's batch.
    LiveFeed whose = feed;
    if (last_served_ == feed) {
        double oldest = 0;
        for (const auto& [f, w] : waiting_) {
            if (f == feed || w.at < last_request_at_) continue;
            const auto it = served_at_.find(f);
            const double at = it == served_at_.end() ? -1e18 : it->second;
            if (whose == feed || at < oldest) {
                whose = f;
                oldest = at;
            }
        }
    }
    if (whose != feed) {
        Plan theirs = waiting_[whose].plan;
        waiting_[feed] = Waiting{now, plan};
        const LiveTurn r = ask(whose, theirs, now, probing, pump);
        if (r.end != LiveTurn::End::asked) return r;
        LiveTurn for_them = r;
        for_them.requests = 0;  // counted in this turn, which sent them
        served_[whose] = for_them;
        out.requests = r.requests;
        return out;
    }
    return ask(feed, plan, now, probing, pump);
}

LiveTurn LiveQuotes::ask(LiveFeed feed, const Plan& plan, double now, bool probing, const std::function<void()>& pump) {
    LiveTurn out;
    waiting_.erase(feed);
    last_served_ = feed;
    served_at_[feed] = now;
    last_request_at_ = now;
    Cursor& cur = cursors_[feed];
    if (!cur.cycle_start) cur.cycle_start = now;
    if (probing) last_probe_ = now;
    const std::vector<std::string>& batch = plan.batch;

    if (base_.empty()) {
        base_ = options_.base_url;
        if (base_.empty() && db::folders().is_set()) base_ = read_sources(db::folders().native_data).mis;
        if (base_.empty()) base_ = default_sources().mis;
    }
    std::vector<std::string> channels;
    for (const auto& c : batch) {
        if (const auto m = market(c)) {
            channels.push_back(mis_channel(c, *m));
        } else {
            channels.push_back(mis_channel(c, Market::listed));
            channels.push_back(mis_channel(c, Market::otc));
        }
    }
    const auto stamp = static_cast<std::int64_t>(now * 1000);
    const std::string url = mis_query_url(base_, channels, stamp);
    const std::string cookie_url = mis_cookie_url(base_);

    // The requests run on a worker thread while the caller's events go on.
    Fetch f;
    const bool need_cookie = !session_;
    auto work = [&] {
        if (need_cookie) {
            f.cookie_asked = true;
            f.cookie = queue_.get("mis", cookie_url, {}, {}, kMisMaxAnswerBytes);
            if (f.cookie.end != FetchEnd::answer) return;
        }
        f.answer_asked = true;
        f.answer = queue_.get("mis", url, {}, {}, kMisMaxAnswerBytes);
        if (f.answer.end != FetchEnd::answer) return;
        try {
            f.read = read_mis_answer(f.answer.body);
        } catch (const MisAnswerError& e) {
            f.read_error = e.what();
        }
    };
    busy_ = true;
    try {
        if (pump) {
            auto done = std::async(std::launch::async, work);
            while (done.wait_for(std::chrono::milliseconds{20}) != std::future_status::ready) pump();
            done.get();
        } else {
            work();
        }
    } catch (...) {
        busy_ = false;
        throw;
    }
    busy_ = false;
    out.requests = (f.cookie_asked ? 1 : 0) + (f.answer_asked ? 1 : 0);
    if (f.answer_asked) asked_.push_back(batch);
    const double done_at = clock_seconds();

    const Fetched& failed = f.cookie_asked && f.cookie.end != FetchEnd::answer ? f.cookie : f.answer;
    if (failed.end == FetchEnd::blocked) {
        session_ = false;
        const double pause = std::chrono::duration<double>(queue_.pace().block_pause).count();
        next_at_ = done_at + pause;
        fault_ = "即時報價：" + failed.message;
        out.end = LiveTurn::End::blocked;
        out.message = fault_;
        return out;
    }
    if (failed.end != FetchEnd::answer) {
        session_ = false;
        back_off(done_at, "即時報價連線中斷（" + failed.message + "）");
        out.end = LiveTurn::End::failed;
        out.message = fault_;
        return out;
    }
    if (!f.read) {
        session_ = false;
        back_off(done_at, f.read_error);
        out.end = LiveTurn::End::failed;
        out.message = fault_;
        return out;
    }

    session_ = true;
    fault_.clear();
    back_off_ms_ = 0;
    user_delay_ms_ = std::max<int>(static_cast<int>(kLiveLeastInterval.count()), f.read->user_delay_ms);
    next_at_ = done_at + user_delay_ms_ / 1000.0;
    std::optional<db::Connection> minuate;  // for the seed volumes of this answer's codes
    for (const MisQuote& q : f.read->quotes) {
        // Only today's quotes: a closed day answers the last trading day's.
        if (q.date != today_) continue;
        today_trades_ = true;
        const std::string code = program_code_of(q.code, q.market);
        LiveDay& d = days_[code];
        std::optional<double> seed;
        const bool first_of_day = !d.has_quote || d.held.date != q.date;
        if (first_of_day) {
            if (const auto s = live_slot_of(q.seconds); s && *s > 1)
                seed = options_.seed_volume ? options_.seed_volume(code, q.date, *s)
                                            : stored_seed_volume(minuate, code, q.date, *s);
        }
        if (d.apply(q, seed)) ++out.applied;
    }
    cur.next = plan.wraps ? 0 : plan.next;
    if (plan.wraps) {
        cur.last_cycle = done_at - *cur.cycle_start;
        cur.cycle_start.reset();
        out.cycle_done = true;
    }
    out.end = LiveTurn::End::asked;
    return out;
}

bool exchange_source_chosen() {
    try {
        // The synthetic sample keeps its own made-up feed: no real quote is
        // written among its made-up days.
        return db::folders().is_set() && read_sources(db::folders().native_data).source == DataSource::exchange &&
               !db::is_sample_folder(db::folders().native_data);
    } catch (const std::exception&) {
        return false;
    }
}

namespace {
LiveQuotes* g_live_replacement = nullptr;
}

LiveQuotes& live_quotes() {
    if (g_live_replacement) return *g_live_replacement;
    static LiveQuotes live(request_queue());
    return live;
}

LiveQuotes* replace_live_quotes(LiveQuotes* replacement) {
    LiveQuotes* prev = g_live_replacement;
    g_live_replacement = replacement;
    return prev;
}

}  // namespace data::exchange
