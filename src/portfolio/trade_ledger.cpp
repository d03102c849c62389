#include "portfolio/trade_ledger.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "common/strings.h"

namespace portfolio {

namespace {

constexpr std::int64_t pow10(int n) {
    std::int64_t v = 1;
    for (int i = 0; i < n; ++i) v *= 10;
    return v;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---- exact amounts ------------------------------------------------------

bool is_plain_decimal(std::string_view text) {
    const std::string t = common::trim(text);
    bool digits = false, point = false;
    for (char ch : t) {
        if (is_digit(ch)) digits = true;
        else if (ch == '.' && !point) point = true;
        else return false;
    }
    return digits;
}

std::optional<std::int64_t> parse_decimal(std::string_view text, int decimals) {
    if (!is_plain_decimal(text)) return std::nullopt;
    const std::string t = common::trim(text);
    // Whole amounts up to 10^14 units keep every double exact.
    constexpr std::int64_t limit = 100'000'000'000'000;
    std::int64_t units = 0;
    int places = -1;  // digits after the point, -1 before it
    for (char ch : t) {
        if (ch == '.') {
            places = 0;
            continue;
        }
        if (places >= 0 && ++places > decimals) {
            if (ch != '0') return std::nullopt;  // trailing zeros beyond the places are harmless
            continue;
        }
        units = units * 10 + (ch - '0');
        if (units > limit) return std::nullopt;
    }
    for (int p = std::max(places, 0); p < decimals; ++p) units *= 10;
    if (units > limit) return std::nullopt;
    return units;
}

std::string decimal_text(std::int64_t units, int decimals) {
    const std::int64_t scale = pow10(decimals);
    const bool negative = units < 0;
    const std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::string s = std::to_string(u / static_cast<std::uint64_t>(scale));
    std::string frac = std::to_string(u % static_cast<std::uint64_t>(scale));
    frac.insert(0, static_cast<std::size_t>(decimals) - frac.size(), '0');
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    if (!frac.empty()) s += "." + frac;
    return negative ? "-" + s : s;
}

double stored_qty(Qty q) { return static_cast<double>(q) / static_cast<double>(pow10(kQtyDecimals)); }
Qty qty_from_stored(double v) { return std::llround(v * static_cast<double>(pow10(kQtyDecimals))); }
double stored_price(Price p) { return static_cast<double>(p) / static_cast<double>(pow10(kPriceDecimals)); }
Price price_from_stored(double v) { return std::llround(v * static_cast<double>(pow10(kPriceDecimals))); }

// ---- kinds and texts ----------------------------------------------------

bool is_futures_code(std::string_view code) {
    const std::string t = common::trim(code);
    if (t.size() != 3 || t[0] < '2' || t[0] > '8') return false;
    if (code.size() < 2) return false;
    const std::string_view month = code.substr(code.size() - 2);
    if (!is_digit(month[0]) || !is_digit(month[1])) return false;
    const int m = (month[0] - '0') * 10 + (month[1] - '0');
    return m >= 1 && m <= 12;
}

std::optional<double> futures_point_value(std::string_view code) {
    if (code.empty()) return std::nullopt;
    switch (code[0]) {
    case '2': return 200.0;
    case '3': return 4000.0;
    case '8': return 1000.0;
    case '4': return 50.0;
    default: return std::nullopt;
    }
}

std::string screen_date(std::string_view key) {
    if (key.empty() || static_cast<unsigned char>(key[0]) < 'A' || static_cast<unsigned char>(key[0]) > 'Z')
        return std::string(key);
    return std::to_string(key[0] - 55) + std::string(key.substr(1));
}

std::string slashed_date(std::string_view s) {
    auto part = [&](std::size_t at, std::size_t n) { return at < s.size() ? std::string(s.substr(at, n)) : ""; };
    if (s.size() == 7) return part(0, 3) + "/" + part(3, 2) + "/" + part(5, 2);
    return part(0, 2) + "/" + part(2, 2) + "/" + part(4, 2);
}

std::string trade_key_text(std::string_view trd_date, int seq) {
    return slashed_date(screen_date(trd_date)) + "　#" + std::to_string(seq);
}

std::string caption_key(std::string_view caption) {
    const std::string t = common::trim(caption);
    if (t.size() != 7) return t;
    for (char ch : t)
        if (!is_digit(ch)) return t;
    return std::string(1, static_cast<char>((t[0] - '0') * 10 + (t[1] - '0') + 55)) + t.substr(2);
}

// ---- rows ---------------------------------------------------------------

Trade read_trade(const db::Rows& r) {
    Trade t;
    t.trd_date = r.text("trd_date");
    t.seq = static_cast<int>(r.integer("seq"));
    t.stk_no = r.text("stk_no");
    t.kind = r.text("kind");
    t.bs = r.text("bs");
    t.price = price_from_stored(r.real("price"));
    t.qty = qty_from_stored(r.real("qty"));
    t.now_qty = qty_from_stored(r.real("now_qty"));
    TradeRates& x = t.rates;
    x.tex_rate = r.real("tex_rate");
    x.com_rate = r.real("com_rate");
    x.ts_rate = r.real("ts_rate");
    x.ch_rate = r.real("ch_rate");
    x.ch_com_rate = r.real("ch_com_rate");
    x.prom = r.real("prom");
    x.ts_self_rate = r.real("ts_self_rate");
    x.ch_prom_rate = r.real("ch_prom_rate");
    return t;
}

// ---- entry --------------------------------------------------------------

int next_seq(db::Connection& c, std::string_view trd_date) {
    const auto last = c.scalar("select max(seq) from trade_detail where trd_date = ?", {trd_date});
    const std::int64_t seq = last && !last->is_null() ? last->as_integer() + 1 : 1;
    if (seq > kMaxNumber) throw db::Error("交易日 " + screen_date(trd_date) + " 的交易筆數已達上限");
    return static_cast<int>(seq);
}

namespace {

struct OpenLot {
    std::string trd_date;
    int seq = 0;
    Qty now_qty = 0;
};

// The open lots a closer (key, seq) may consume, oldest first.
std::vector<OpenLot> lots_before(db::Connection& c, std::string_view code, const LotFilter& f, std::string_view key,
                                 int seq) {
    std::string sql =
        "select trd_date, seq, now_qty from trade_detail where stk_no = ? and kind = ? and now_qty > 0 "
        "and (trd_date < ? or (trd_date = ? and seq < ?))";
    db::Params p{code, f.kind, key, key, seq};
    if (!f.bs.empty()) {
        sql += " and bs = ?";
        p.emplace_back(f.bs);
    }
    sql += " order by trd_date, seq";
    std::vector<OpenLot> lots;
    db::Rows r = c.query(sql, p);
    while (r.next()) lots.push_back({r.text(0), static_cast<int>(r.integer(1)), qty_from_stored(r.real(2))});
    return lots;
}

void write_trade_row(db::Connection& c, const Trade& t, Qty now_qty) {
    const TradeRates& x = t.rates;
    c.exec(
        "insert into trade_detail (trd_date, seq, stk_no, kind, bs, price, qty, now_qty, tex_rate, com_rate, "
        "ts_rate, ch_rate, ch_com_rate, prom, ts_self_rate, ch_prom_rate) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {t.trd_date, t.seq, t.stk_no, t.kind, t.bs, stored_price(t.price), stored_qty(t.qty), stored_qty(now_qty),
         x.tex_rate, x.com_rate, x.ts_rate, x.ch_rate, x.ch_com_rate, x.prom, x.ts_self_rate, x.ch_prom_rate});
}

// How a kind and side enter the book.
enum class Mode { open, close_only, close_then_open };
struct Rule {
    std::string_view kind, bs;
    Mode mode;
    LotFilter lots;     // the lots it closes
    Dispatch short_of;  // a closing-only trade larger than its lots
};
const Rule kRules[] = {
    {kGeneral, kBuy, Mode::open, {}, Dispatch::written},
    {kGeneral, kSell, Mode::close_only, {kGeneral, {}}, Dispatch::over_sell},
    {kMargin, kSell, Mode::close_only, {kMargin, {}}, Dispatch::over_sell},
    {kShort, kBuy, Mode::close_only, {kShort, {}}, Dispatch::over_cover},
    {kMargin, kBuy, Mode::close_then_open, {kShort, kSell}, Dispatch::written},
    {kShort, kSell, Mode::close_then_open, {kMargin, kBuy}, Dispatch::written},
    {kFutures, kBuy, Mode::close_then_open, {kFutures, kSell}, Dispatch::written},
    {kFutures, kSell, Mode::close_then_open, {kFutures, kBuy}, Dispatch::written},
};

}  // namespace

Qty close_out_lots(db::Connection& c, std::string_view code, const LotFilter& filter, Qty qty, std::string_view key,
                   int seq, Price price) {
    Qty remaining = qty;
    for (const OpenLot& lot : lots_before(c, code, filter, key, seq)) {
        if (remaining <= 0) break;
        const auto last =
            c.scalar("select max(cls_no) from trade1 where trd_date = ? and seq = ?", {lot.trd_date, lot.seq});
        const std::int64_t cls_no = last && !last->is_null() ? last->as_integer() + 1 : 1;
        if (cls_no > kMaxNumber)
            throw db::Error("交易 " + trade_key_text(lot.trd_date, lot.seq) + " 的沖抵筆數已達上限");
        const Qty take = std::min(lot.now_qty, remaining);
        remaining -= take;
        c.exec("update trade_detail set now_qty = ? where trd_date = ? and seq = ?",
               {stored_qty(lot.now_qty - take), lot.trd_date, lot.seq});
        c.exec(
            "insert into trade1 (trd_date, seq, cls_no, cls_date, cls_seq, cls_qty, cls_price) "
            "values (?, ?, ?, ?, ?, ?, ?)",
            {lot.trd_date, lot.seq, cls_no, key, seq, stored_qty(take), stored_price(price)});
    }
    return remaining;
}

Dispatch dispatch_trade(db::Connection& c, const Trade& t) {
    for (const Rule& rule : kRules) {
        if (rule.kind != t.kind || rule.bs != t.bs) continue;
        switch (rule.mode) {
        case Mode::open: write_trade_row(c, t, t.qty); break;
        case Mode::close_only: {
            const std::vector<OpenLot> lots = lots_before(c, t.stk_no, rule.lots, t.trd_date, t.seq);
            if (lots.empty()) return Dispatch::no_lot;
            Qty open = 0;
            for (const OpenLot& lot : lots) open += lot.now_qty;
            if (open < t.qty) return rule.short_of;
            close_out_lots(c, t.stk_no, rule.lots, t.qty, t.trd_date, t.seq, t.price);
            write_trade_row(c, t, 0);
            break;
        }
        case Mode::close_then_open:
            write_trade_row(c, t, close_out_lots(c, t.stk_no, rule.lots, t.qty, t.trd_date, t.seq, t.price));
            break;
        }
        return Dispatch::written;
    }
    return Dispatch::no_rule;
}

namespace {

// Enters t (the newest seq of its date) in (trd_date, seq) order among the
// trades of its code. When the code has trades of later dates, what those
// did is undone (their links removed, the quantities they closed given back
// to the lots, their rows removed), then t and they go through the dispatch
// in that order, their seq kept. Trades before t's date stand as they are:
// nothing dated after them changed what they closed. On a refusal `refused`
// is the trade refused; the caller rolls back.
Dispatch enter_in_date_order(db::Connection& c, const Trade& t, Trade& refused) {
    std::vector<Trade> later;
    {
        db::Rows r = c.query("select * from trade_detail where stk_no = ? and trd_date > ? order by trd_date, seq",
                             {t.stk_no, t.trd_date});
        while (r.next()) later.push_back(read_trade(r));
    }
    if (later.empty()) return dispatch_trade(c, t);
    // The links the later trades made as closers; a later lot's links all have later closers.
    std::map<std::pair<std::string, int>, Qty> given_back;
    for (const Trade& x : later) {
        {
            db::Rows r = c.query("select trd_date, seq, cls_qty from trade1 where cls_date = ? and cls_seq = ?",
                                 {x.trd_date, x.seq});
            while (r.next()) given_back[{r.text(0), static_cast<int>(r.integer(1))}] += qty_from_stored(r.real(2));
        }
        c.exec("delete from trade1 where cls_date = ? and cls_seq = ?", {x.trd_date, x.seq});
    }
    c.exec("delete from trade_detail where stk_no = ? and trd_date > ?", {t.stk_no, t.trd_date});
    for (const auto& [lot, q] : given_back) {
        const auto now =
            c.scalar("select now_qty from trade_detail where trd_date = ? and seq = ?", {lot.first, lot.second});
        if (!now) continue;  // a later lot, removed above
        c.exec("update trade_detail set now_qty = ? where trd_date = ? and seq = ?",
               {stored_qty(qty_from_stored(now->as_real()) + q), lot.first, lot.second});
    }
    later.insert(later.begin(), t);
    for (const Trade& x : later) {
        const Dispatch end = dispatch_trade(c, x);
        if (end != Dispatch::written) {
            refused = x;
            return end;
        }
    }
    return Dispatch::written;
}

}  // namespace

EntryResult enter_trade(db::Connection& c, Trade t) {
    db::Transaction tx(c);
    t.seq = next_seq(c, t.trd_date);
    Trade refused = t;
    const Dispatch end = enter_in_date_order(c, t, refused);
    if (end == Dispatch::written) {
        tx.commit();
        return {end, t.seq, {}, 0};
    }
    return {end, t.seq, refused.trd_date, refused.seq};
}

bool delete_whole_lot(db::Connection& c, const Trade& shown) {
    db::Transaction tx(c);
    {
        db::Rows r = c.query("select * from trade_detail where trd_date = ? and seq = ?", {shown.trd_date, shown.seq});
        if (!r.next()) return false;
        const Trade now = read_trade(r);
        if (r.next()) return false;  // the key names more than one trade: none of them is surely the one shown
        if (now.stk_no != shown.stk_no || now.kind != shown.kind || now.bs != shown.bs || now.price != shown.price ||
            now.qty != shown.qty || now.now_qty != now.qty || now.now_qty <= 0)
            return false;
    }
    c.exec("delete from trade_detail where trd_date = ? and seq = ?", {shown.trd_date, shown.seq});
    tx.commit();
    return true;
}

std::optional<std::pair<std::string, std::string>> trade_date_span(db::Connection& c) {
    db::Rows r = c.query("select min(trd_date), max(trd_date) from trade_detail");
    if (!r.next() || r.is_null(0)) return std::nullopt;
    return std::make_pair(r.text(0), r.text(1));
}

}  // namespace portfolio
