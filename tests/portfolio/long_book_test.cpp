// A book kept for years: thousands of trades of every kind over many stocks
// and futures codes, across ROC year 100 and into a new year, with partial
// close-outs, back-dated entries and deletes. A plain model of the matching
// rules, written apart from the book's code, says what every open quantity,
// link, holding, history row and closed-trade estimate must be, after every
// step and after a rebuild.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "common/format.h"
#include "portfolio/book_checks.h"
#include "portfolio/book_queries.h"
#include "portfolio/holdings.h"
#include "portfolio/rates.h"
#include "portfolio/rebuild.h"
#include "portfolio/trade_ledger.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"

namespace portfolio {
namespace {

struct MTrade {
    std::string date;
    int seq = 0;
    std::string code, kind, bs;
    Price price = 0;
    Qty qty = 0, now = 0;
    TradeRates rates;
};
struct MLink {
    std::string lot_date;
    int lot_seq = 0, cls_no = 0;
    std::string cls_date;
    int cls_seq = 0;
    Qty q = 0;
    Price price = 0;
    auto tie() const { return std::tie(lot_date, lot_seq, cls_no, cls_date, cls_seq, q, price); }
    bool operator<(const MLink& o) const { return tie() < o.tie(); }
    bool operator==(const MLink& o) const { return tie() == o.tie(); }
};

bool before(const MTrade& a, const std::string& date, int seq) {
    return a.date < date || (a.date == date && a.seq < seq);
}

// The book as the rules of the trade tables say it must be.
struct Model {
    std::vector<MTrade> trades;  // in entry order
    std::vector<MLink> links;

    // Enters a trade whose seq is given; the end as the book reports it.
    Dispatch enter(MTrade t) {
        auto lots = [&](std::string_view kind, std::string_view bs) {
            std::vector<MTrade*> v;
            for (MTrade& l : trades)
                if (l.code == t.code && l.kind == kind && (bs.empty() || l.bs == bs) && l.now > 0 &&
                    before(l, t.date, t.seq))
                    v.push_back(&l);
            std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return before(*a, b->date, b->seq); });
            return v;
        };
        auto close = [&](std::vector<MTrade*> v, Qty q) {
            for (MTrade* l : v) {
                if (q == 0) break;
                const Qty take = std::min(q, l->now);
                int no = 0;
                for (const MLink& k : links)
                    if (k.lot_date == l->date && k.lot_seq == l->seq) no = std::max(no, k.cls_no);
                links.push_back({l->date, l->seq, no + 1, t.date, t.seq, take, t.price});
                l->now -= take;
                q -= take;
            }
            return q;
        };
        const bool buy = t.bs == kBuy;
        std::string_view close_kind, close_bs;
        bool only_close = true;
        Dispatch short_of = Dispatch::over_sell;
        if (t.kind == kGeneral && buy) {
            t.now = t.qty;
            trades.push_back(t);
            return Dispatch::written;
        }
        if (t.kind == kGeneral) close_kind = kGeneral;
        else if (t.kind == kMargin && !buy) close_kind = kMargin;
        else if (t.kind == kShort && buy) close_kind = kShort, short_of = Dispatch::over_cover;
        else {
            only_close = false;
            close_kind = t.kind == kMargin ? kShort : t.kind == kShort ? kMargin : kFutures;
            close_bs = buy ? kSell : kBuy;
        }
        const auto v = lots(close_kind, close_bs);
        if (only_close) {
            if (v.empty()) return Dispatch::no_lot;
            Qty open = 0;
            for (auto* l : v) open += l->now;
            if (open < t.qty) return short_of;
        }
        const Qty left = close(v, t.qty);
        t.now = only_close ? 0 : left;
        trades.push_back(t);
        return Dispatch::written;
    }
    // Enters a trade as the book does: one dated before other trades of its
    // code has all of them entered again in (trd_date, seq) order. `refused`
    // gets the trade refused.
    Dispatch enter_dated(const MTrade& t, MTrade& refused) {
        refused = t;
        if (std::none_of(trades.begin(), trades.end(),
                         [&](const MTrade& x) { return x.code == t.code && x.date > t.date; }))
            return enter(t);
        // The code's trades alone, entered again; links join trades of one code.
        Model code;
        std::vector<MTrade> again{t};
        std::set<std::pair<std::string, int>> keys;
        for (const MTrade& x : trades)
            if (x.code == t.code) again.push_back(x), keys.emplace(x.date, x.seq);
        std::sort(again.begin(), again.end(),
                  [](const MTrade& a, const MTrade& b) { return before(a, b.date, b.seq); });
        for (const MTrade& x : again) {
            const Dispatch end = code.enter(x);
            if (end != Dispatch::written) {
                refused = x;
                return end;
            }
        }
        std::erase_if(trades, [&](const MTrade& x) { return x.code == t.code; });
        std::erase_if(links, [&](const MLink& k) { return keys.count({k.lot_date, k.lot_seq}) > 0; });
        trades.insert(trades.end(), code.trades.begin(), code.trades.end());
        links.insert(links.end(), code.links.begin(), code.links.end());
        return Dispatch::written;
    }
    int next_seq(const std::string& date) const {
        int s = 0;
        for (const MTrade& t : trades)
            if (t.date == date) s = std::max(s, t.seq);
        return s + 1;
    }
    // The book a rebuild makes: the trades in (trd_date, seq) order entered
    // again, each date numbered from 1. The refused trade, if one is.
    std::optional<std::pair<MTrade, Dispatch>> replayed(Model& out) const {
        std::vector<MTrade> order = trades;
        std::sort(order.begin(), order.end(),
                  [](const MTrade& a, const MTrade& b) { return before(a, b.date, b.seq); });
        std::map<std::string, int> numbers;
        for (MTrade t : order) {
            const MTrade saved = t;
            t.seq = ++numbers[t.date];
            const Dispatch end = out.enter(t);
            if (end != Dispatch::written) return std::make_pair(saved, end);
        }
        return std::nullopt;
    }
};

// The estimate of one link, from the lot's rates (see the closed-trade report).
double link_profit(const MTrade& lot, const MLink& k, double& amount) {
    const double q = static_cast<double>(k.q) / 1000, po = static_cast<double>(lot.price) / 10000,
                 pc = static_cast<double>(k.price) / 10000;
    const TradeRates& x = lot.rates;
    if (lot.kind == kFutures) {
        const double v = lot.code[0] == '2' ? 200 : lot.code[0] == '3' ? 4000 : lot.code[0] == '8' ? 1000 : 50;
        const double fo = q * po * v, fc = q * pc * v, fee = x.com_rate * x.prom * q / 100;
        amount = fo;
        return lot.bs == kBuy ? (fc - fee - x.tex_rate * fc / 100) - (fo + fee + x.tex_rate * fo / 100)
                              : (fo - fee - x.tex_rate * fo / 100) - (fc + fee + x.tex_rate * fc / 100);
    }
    const double ao = po * q * 1000, ac = pc * q * 1000;
    amount = ao;
    const double y = (*days_between(lot.date, k.cls_date) + 1) / 365.0;
    if (lot.kind == kShort) {
        const double r = ao - ao * x.com_rate / 100 - ao * x.tex_rate / 100 - ao * x.ch_com_rate / 100;
        return r - (ac + ac * x.com_rate / 100 - x.ch_rate * (y * ao) / 100);
    }
    double r = ac - ac * x.com_rate / 100 - ac * x.tex_rate / 100;
    if (lot.kind == kMargin) r -= x.ts_rate * (y * (100 - x.ts_self_rate) * ao / 100) / 100;
    return r - (ao + ao * x.com_rate / 100);
}

const char* const kStocks[] = {"2330", "2317", "2303", "1101", "2002", "2882", "9999"};  // 9999: no day table
const char* const kFuturesCodes[] = {"206", "312", "801", "406"};
const std::map<std::string, double> kCloses = {{"2330", 512.5}, {"2317", 101},  {"2303", 47.35}, {"1101", 38.2},
                                               {"2002", 24.15}, {"2882", 45.6}, {"206", 9876},   {"312", 402.5},
                                               {"801", 1210.2}, {"406", 9880}};

class LongBookTest : public ::testing::Test {
protected:
    LongBookTest() {
        for (const char* c : kStocks) folder.add_stock(c, std::string("名") + c);
        for (const char* c : kFuturesCodes) folder.add_stock(c, std::string("期") + c);
        for (const auto& [code, close] : kCloses) folder.add_day_bars(code, {{"B51231", 1, 1, 1, close, 1}});
    }

    // The book in comb.fan against the model: every trade's quantities and every link.
    void expect_book_is(const Model& m, const std::string& when) {
        db::Connection c = folder.open(db::Database::comb);
        std::map<std::pair<std::string, int>, std::pair<Qty, Qty>> want, have;
        for (const MTrade& t : m.trades) want[{t.date, t.seq}] = {t.qty, t.now};
        db::Rows r = c.query("select * from trade_detail");
        while (r.next()) {
            const Trade t = read_trade(r);
            have[{t.trd_date, t.seq}] = {t.qty, t.now_qty};
        }
        EXPECT_EQ(have, want) << when;
        std::vector<MLink> links;
        db::Rows l = c.query("select * from trade1");
        while (l.next())
            links.push_back({l.text("trd_date"), int(l.integer("seq")), int(l.integer("cls_no")), l.text("cls_date"),
                             int(l.integer("cls_seq")), qty_from_stored(l.real("cls_qty")),
                             price_from_stored(l.real("cls_price"))});
        std::vector<MLink> expected = m.links;
        std::sort(links.begin(), links.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_TRUE(links == expected) << when << ": " << links.size() << " links, " << expected.size() << " expected";
    }

    // The invariants of the tables, by SQL on the book as stored; with
    // `open_only` just those of the open lots.
    void expect_invariants(const std::string& when, bool open_only = false) {
        db::Connection c = folder.open(db::Database::comb);
        auto none = [&](const char* what, const std::string& sql) {
            EXPECT_EQ(c.scalar(sql)->as_integer(), 0) << when << ": " << what;
        };
        if (!open_only) {
            none("keys",
                 "select count(*) from (select 1 from trade_detail group by trd_date, seq having count(*) > 1)");
            none(book_checks::kQuantities.what, book_checks::kQuantities.sql);
            none("sides",
                 "select count(*) from trade1 k join trade_detail a on a.trd_date = k.trd_date and a.seq = k.seq "
                 "join trade_detail b on b.trd_date = k.cls_date and b.seq = k.cls_seq where a.bs = b.bs");
            none("link numbers",
                 "select count(*) from (select trd_date, seq from trade1 group by trd_date, seq "
                 "having max(cls_no) <> count(*) or min(cls_no) <> 1)");
        }
        for (const book_checks::Check& k : book_checks::kOpenLots) none(k.what, k.sql);
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

// The ROC date key of a day counted from 1 January of ROC year 99 (2010).
std::string key_of_day(int day) {
    using namespace std::chrono;
    const year_month_day d{sys_days{year{2010} / 1 / 1} + days{day}};
    char caption[16];
    std::snprintf(caption, sizeof caption, "%d%02u%02u", int(d.year()) - 1911, unsigned(d.month()), unsigned(d.day()));
    return caption_key(caption);
}

TEST_F(LongBookTest, YearsOfTradesKeepEveryFigureAndTheRebuildAgrees) {
    std::mt19937 rng(20261228);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const RateTexts rates = initial_rates();
    Model m;
    const int last_day = 17 * 365 + 40;  // into February of ROC year 116
    constexpr int kSteps = 3000;
    int day = 0, written = 0, refused = 0, deleted = 0, back_dated = 0;
    for (int step = 0; step < kSteps; ++step) {
        day = std::min(last_day, day + pick(5));
        if (pick(40) == 0) {
            // Delete a lot never closed out, as the window offers.
            std::vector<const MTrade*> whole;
            for (const MTrade& t : m.trades)
                if (t.now > 0 && t.now == t.qty) whole.push_back(&t);
            if (!whole.empty()) {
                const MTrade lot = *whole[static_cast<std::size_t>(pick(int(whole.size())))];
                Trade shown{lot.date, lot.seq, lot.code, lot.kind, lot.bs, lot.price, lot.qty, lot.now, lot.rates};
                db::Connection c = folder.open(db::Database::comb);
                ASSERT_TRUE(delete_whole_lot(c, shown));
                std::erase_if(m.trades, [&](const MTrade& t) { return t.date == lot.date && t.seq == lot.seq; });
                ++deleted;
                continue;
            }
        }
        MTrade t;
        const bool back = pick(12) == 0 && day > 30;
        back_dated += back;
        t.date = key_of_day(back ? day - 1 - pick(std::min(day, 400)) : day);
        const bool futures = pick(4) == 0;
        if (futures) {
            t.code = kFuturesCodes[pick(4)];
            t.kind = std::string(kFutures);
            t.bs = std::string(pick(2) ? kBuy : kSell);
            t.price = (8000 + pick(3000)) * 10000LL;
            t.qty = (1 + pick(4)) * 1000LL;
        } else {
            t.code = kStocks[pick(7)];
            static const std::pair<std::string_view, std::string_view> kinds[] = {
                {kGeneral, kBuy}, {kGeneral, kBuy}, {kGeneral, kSell}, {kMargin, kBuy},
                {kMargin, kSell}, {kShort, kSell},  {kShort, kBuy}};
            const auto& [kind, bs] = kinds[pick(7)];
            t.kind = std::string(kind);
            t.bs = std::string(bs);
            t.price = (1000 + pick(60000)) * 100LL;  // 10.00 to 609.99
            // Whole lots mostly, some odd shares (fractions of a 張).
            t.qty = pick(6) == 0 ? (1 + pick(999)) : (1 + pick(5)) * 1000LL;
        }
        t.rates = rates_for_trade(rates, t.kind, t.code);
        t.seq = m.next_seq(t.date);
        Trade entry{t.date, 0, t.code, t.kind, t.bs, t.price, t.qty, 0, t.rates};
        db::Connection c = folder.open(db::Database::comb);
        const EntryResult got = enter_trade(c, entry);
        c.close();
        MTrade refused_trade;
        const Dispatch want = m.enter_dated(t, refused_trade);
        const std::string when = "step " + std::to_string(step);
        ASSERT_EQ(got.end, want) << when << " " << t.date << " " << t.code << t.kind << t.bs;
        ASSERT_EQ(got.seq, t.seq) << when;
        if (want == Dispatch::written) {
            ++written;
        } else {
            ++refused;
            EXPECT_EQ(got.refused_date, refused_trade.date) << when;
            EXPECT_EQ(got.refused_seq, refused_trade.seq) << when;
        }
        if (step % 250 == 249) expect_book_is(m, when);
        if (step % 250 == 249) expect_invariants(when);
        else if (back && want == Dispatch::written) expect_invariants(when, true);
        if (HasFailure()) return;
    }
    expect_book_is(m, "the end");
    expect_invariants("the end");
    EXPECT_GT(written, 2000);
    EXPECT_GT(refused, 50);
    EXPECT_GT(deleted, 30);
    EXPECT_GT(back_dated, 150);

    // Holdings: every open lot valued at its close.
    {
        double stk_amt = 0, stk_ern = 0, fex_amt = 0, fex_ern = 0;
        std::size_t open = 0;
        for (const MTrade& t : m.trades) {
            if (t.now <= 0) continue;
            ++open;
            const double q = static_cast<double>(t.now) / 1000, p = static_cast<double>(t.price) / 10000;
            const bool fx = t.kind == kFutures;
            const double b = fx ? t.rates.prom * q : p * q * 1000, f = t.rates.com_rate * b / 100;
            const double actual = t.kind == kMargin  ? t.rates.ts_self_rate * b / 100 + f
                                  : t.kind == kShort ? t.rates.ch_prom_rate * b / 100 + f
                                                     : b + f;
            (fx ? fex_amt : stk_amt) += actual;
            const auto close = kCloses.find(t.code);
            if (close == kCloses.end()) continue;
            const double unit = fx ? (t.code[0] == '2'   ? 200
                                      : t.code[0] == '3' ? 4000
                                      : t.code[0] == '8' ? 1000
                                                         : 50)
                                   : 1000;
            (fx ? fex_ern : stk_ern) += (t.bs == kBuy ? close->second - p : p - close->second) * unit * q;
        }
        db::Connection comb = folder.open(db::Database::comb), user = folder.open(db::Database::user);
        const Holdings h = read_holdings(comb, user);
        EXPECT_EQ(h.lots.size(), open);
        for (auto [got, want] : {std::pair{h.stk_amt, stk_amt}, std::pair{h.stk_ern, stk_ern},
                                 std::pair{h.fex_amt, fex_amt}, std::pair{h.fex_ern, fex_ern}}) {
            EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, std::abs(want)));
            EXPECT_EQ(common::format_number(got, "###,###,##0"), common::format_number(want, "###,###,##0"));
        }
    }

    // History across the new year 115 -> 116, and the whole book by date.
    {
        db::Connection comb = folder.open(db::Database::comb), user = folder.open(db::Database::user);
        HistoryQuery q{key_of_day(last_day - 120), key_of_day(last_day), {Product::stock, "融資"}, "", false};
        std::vector<std::pair<std::string, int>> want, got;
        for (const MTrade& t : m.trades)
            if (t.date >= q.first && t.date <= q.last && t.kind == kMargin) want.emplace_back(t.date, t.seq);
        std::sort(want.begin(), want.end());
        for (const HistoryRow& r : read_history(comb, user, q)) got.emplace_back(r.trade.trd_date, r.trade.seq);
        EXPECT_EQ(got, want);
        EXPECT_LT(q.first, "B60101");
        EXPECT_GT(q.last, "B60101");
        q = HistoryQuery{"990101", "B70101", {}, "", false};
        EXPECT_EQ(read_history(comb, user, q).size(), m.trades.size());
    }

    // The closed-trade report of the whole book.
    {
        std::map<std::pair<std::string, int>, const MTrade*> by_key;
        for (const MTrade& t : m.trades) by_key[{t.date, t.seq}] = &t;
        double stk_amt = 0, stk_ern = 0, fex_amt = 0, fex_ern = 0;
        std::map<std::tuple<std::string, int, std::string, int>, double> want;
        for (const MLink& k : m.links) {
            const MTrade& lot = *by_key.at({k.lot_date, k.lot_seq});
            double amount = 0;
            const double profit = link_profit(lot, k, amount);
            const bool fx = lot.kind == kFutures;
            (fx ? fex_amt : stk_amt) += amount;
            (fx ? fex_ern : stk_ern) += profit;
            want[{k.lot_date, k.lot_seq, k.cls_date, k.cls_seq}] = profit;
        }
        db::Connection comb = folder.open(db::Database::comb);
        const ClosedReport r = read_closed_report(comb, {"990101", "B70101", {}, true});
        ASSERT_EQ(r.rows.size(), m.links.size());
        for (const ClosedRow& row : r.rows) {
            ASSERT_TRUE(row.estimate) << row.lot_date << row.lot_seq;
            const double w = want[{row.lot_date, row.lot_seq, row.cls_date, row.cls_seq}];
            EXPECT_NEAR(row.estimate->profit, w, 1e-9 * std::max(1.0, std::abs(w)));
        }
        EXPECT_TRUE(std::is_sorted(r.rows.begin(), r.rows.end(), [](const ClosedRow& a, const ClosedRow& b) {
            return std::tie(a.cls_date, a.cls_seq) < std::tie(b.cls_date, b.cls_seq);
        }));
        for (auto [got, want_total] : {std::pair{r.stk_amt, stk_amt}, std::pair{r.stk_ern, stk_ern},
                                       std::pair{r.fex_amt, fex_amt}, std::pair{r.fex_ern, fex_ern}})
            EXPECT_EQ(common::format_number(got, "###,###,##0"), common::format_number(want_total, "###,###,##0"));
    }

    // The rebuild: the book as a replay in date order makes it, or, when a
    // saved trade cannot be entered again, the book as it was.
    Model replay;
    const auto refusal = m.replayed(replay);
    db::Connection c = folder.open(db::Database::comb);
    const std::optional<Refusal> got = rebuild_trades(c);
    c.close();
    if (refusal) {
        ASSERT_TRUE(got);
        EXPECT_EQ(got->trd_date, refusal->first.date);
        EXPECT_EQ(got->seq, refusal->first.seq);
        EXPECT_EQ(got->end, refusal->second);
        expect_book_is(m, "a refused rebuild");
    } else {
        EXPECT_FALSE(got) << refusal_text(*got);
        expect_book_is(replay, "the rebuild");
        expect_invariants("the rebuild");
        // A second rebuild changes nothing.
        db::Connection again = folder.open(db::Database::comb);
        EXPECT_FALSE(rebuild_trades(again));
        again.close();
        expect_book_is(replay, "the second rebuild");
    }
}

}  // namespace
}  // namespace portfolio
