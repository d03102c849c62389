// The trade book without its window: exact amounts, texts of dates and keys,
// numbering, the close-out matching of every kind and side, whole entries,
// the rates file, the valuation of open lots, the rebuild and the estimate of
// closed links.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "common/records.h"
#include "common/text_file.h"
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

TEST(TradeBookAmounts, ParseExactlyAndRefuseWhatIsNotAPlainDecimal) {
    struct Case {
        const char* text;
        int decimals;
        std::optional<std::int64_t> units;
    };
    const Case cases[] = {
        {"50.5", 4, 505000}, {"0.1425", 4, 1425}, {".5", 3, 500},       {"5.", 3, 5000},
        {" 3 ", 3, 3000},    {"0.30", 1, 3},      {"1.0005", 4, 10005}, {"1.00051", 4, std::nullopt},
        {"0.0001", 3, {}},   {"-5", 3, {}},       {"1e3", 3, {}},       {"1,000", 3, {}},
        {"", 3, {}},         {".", 3, {}},        {"5a", 3, {}},        {"1.2.3", 3, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_decimal(c.text, c.decimals), c.units) << c.text;
    EXPECT_EQ(decimal_text(505000, 4), "50.5");
    EXPECT_EQ(decimal_text(5000, 4), "0.5");
    EXPECT_EQ(decimal_text(500000, 4), "50");
    EXPECT_EQ(decimal_text(-1500, 3), "-1.5");
    // A stored value comes back as the amount it was written from.
    for (std::int64_t q : {1LL, 100LL, 333LL, 2'000'001LL, 99'999'999'999LL})
        EXPECT_EQ(qty_from_stored(stored_qty(q)), q);
}

TEST(TradeBookTexts, DatesKeysAndFuturesCodes) {
    EXPECT_EQ(screen_date("A70625"), "1070625");
    EXPECT_EQ(screen_date("930112"), "930112");
    EXPECT_EQ(trade_key_text("A70625", 2), "107/06/25　#2");
    EXPECT_EQ(trade_key_text("930112", 12), "93/01/12　#12");
    EXPECT_EQ(caption_key("1070625"), "A70625");
    EXPECT_EQ(caption_key("930112"), "930112");
    EXPECT_EQ(caption_key("A70625"), "A70625");
    struct Case {
        const char* code;
        bool ok;
    };
    for (const Case c : {Case{"212", true},
                         {"206", true},
                         {"801", true},
                         {"501", true},
                         {"213", false},
                         {"112", false},
                         {"2120", false},
                         {"912", false},
                         {"", false},
                         {"200", false}})
        EXPECT_EQ(is_futures_code(c.code), c.ok) << c.code;
}

// A book in a fresh data folder, with a few helpers to enter trades.
class TradeBookTest : public ::testing::Test {
protected:
    TradeBookTest() {
        for (const char* code : {"2330", "2317", "206", "501"}) folder.add_stock(code, std::string("名") + code);
    }

    EntryResult enter(const std::string& date, const std::string& code, std::string_view kind, std::string_view bs,
                      const std::string& qty, const std::string& price = "100") {
        Trade t;
        t.trd_date = date;
        t.stk_no = code;
        t.kind = std::string(kind);
        t.bs = std::string(bs);
        t.qty = *parse_decimal(qty, kQtyDecimals);
        t.price = *parse_decimal(price, kPriceDecimals);
        t.rates = rates_for_trade(initial_rates(), kind, code);
        db::Connection c = folder.open(db::Database::comb);
        return enter_trade(c, t);
    }
    // now_qty of every trade, by key text.
    std::map<std::string, std::string> open_qty() {
        std::map<std::string, std::string> m;
        db::Connection c = folder.open(db::Database::comb);
        db::Rows r = c.query("select * from trade_detail");
        while (r.next()) {
            const Trade t = read_trade(r);
            m[trade_key_text(t.trd_date, t.seq)] = decimal_text(t.now_qty, kQtyDecimals);
        }
        return m;
    }
    // Links as "lot <- closer qty #cls_no".
    std::vector<std::string> links() {
        std::vector<std::string> v;
        db::Connection c = folder.open(db::Database::comb);
        db::Rows r = c.query("select * from trade1 order by cls_date, cls_seq, trd_date, seq");
        while (r.next())
            v.push_back(trade_key_text(r.text("trd_date"), int(r.integer("seq"))) + " <- " +
                        trade_key_text(r.text("cls_date"), int(r.integer("cls_seq"))) + " " +
                        decimal_text(qty_from_stored(r.real("cls_qty")), kQtyDecimals) + " #" +
                        std::to_string(r.integer("cls_no")));
        return v;
    }
    // Every trade's quantity is its open part plus its links, as lot and as closer.
    void expect_quantities_add_up() {
        db::Connection c = folder.open(db::Database::comb);
        db::Rows r = c.query("select * from trade_detail");
        while (r.next()) {
            const Trade t = read_trade(r);
            Qty linked = 0;
            db::Rows l =
                c.query("select cls_qty from trade1 where (trd_date = ? and seq = ?) or (cls_date = ? and cls_seq = ?)",
                        {t.trd_date, t.seq, t.trd_date, t.seq});
            while (l.next()) linked += qty_from_stored(l.real(0));
            EXPECT_EQ(t.qty, t.now_qty + linked) << trade_key_text(t.trd_date, t.seq);
        }
    }

    // Every row of a table, one text per row, in table order.
    std::vector<std::string> dump(const char* table) {
        db::Connection c = folder.open(db::Database::comb);
        return book_checks::row_texts(c, std::string("select * from ") + table + " order by trd_date, seq, 3");
    }
    std::optional<Refusal> rebuild() {
        db::Connection c = folder.open(db::Database::comb);
        return rebuild_trades(c);
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(TradeBookTest, EachDateNumbersItsTradesFromOne) {
    EXPECT_EQ(enter("A70625", "2330", kGeneral, kBuy, "1").seq, 1);
    EXPECT_EQ(enter("A70626", "2330", kGeneral, kBuy, "1").seq, 1);
    EXPECT_EQ(enter("A70625", "2317", kGeneral, kBuy, "1").seq, 2);
    // A date full to the 16-bit number refuses the next trade.
    folder.insert(db::Database::comb, "trade_detail", {{"trd_date", "A70627"}, {"seq", kMaxNumber}});
    EXPECT_THROW(enter("A70627", "2330", kGeneral, kBuy, "1"), db::Error);
}

TEST_F(TradeBookTest, EveryKindAndSideClosesOrOpensAsItsRuleSays) {
    struct Step {
        const char* date;
        const char* code;
        std::string_view kind, bs;
        const char* qty;
        Dispatch end;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::map<std::string, std::string> open;
        std::vector<std::string> links;
    };
    const Case cases[] = {
        {"a sale larger than the lots is refused and changes nothing",
         {{"A70601", "2330", kGeneral, kBuy, "3", Dispatch::written},
          {"A70602", "2330", kGeneral, kSell, "5", Dispatch::over_sell}},
         {{"107/06/01　#1", "3"}},
         {}},
        {"a sale closes the oldest lots first",
         {{"A70601", "2330", kGeneral, kBuy, "2", Dispatch::written},
          {"A70602", "2330", kGeneral, kBuy, "2", Dispatch::written},
          {"A70603", "2330", kGeneral, kSell, "3", Dispatch::written}},
         {{"107/06/01　#1", "0"}, {"107/06/02　#1", "1"}, {"107/06/03　#1", "0"}},
         {"107/06/01　#1 <- 107/06/03　#1 2 #1", "107/06/02　#1 <- 107/06/03　#1 1 #1"}},
        {"a sale without a lot of its kind",
         {{"A70601", "2330", kMargin, kBuy, "2", Dispatch::written},
          {"A70602", "2330", kGeneral, kSell, "1", Dispatch::no_lot}},
         {{"107/06/01　#1", "2"}},
         {}},
        {"a cover larger than the short lots",
         {{"A70601", "2330", kShort, kSell, "1", Dispatch::written},
          {"A70602", "2330", kShort, kBuy, "2", Dispatch::over_cover}},
         {{"107/06/01　#1", "1"}},
         {}},
        {"a margin purchase covers the short lots and keeps the rest",
         {{"A70601", "2330", kShort, kSell, "1", Dispatch::written},
          {"A70602", "2330", kShort, kSell, "2", Dispatch::written},
          {"A70603", "2330", kMargin, kBuy, "5", Dispatch::written}},
         {{"107/06/01　#1", "0"}, {"107/06/02　#1", "0"}, {"107/06/03　#1", "2"}},
         {"107/06/01　#1 <- 107/06/03　#1 1 #1", "107/06/02　#1 <- 107/06/03　#1 2 #1"}},
        {"a short sale smaller than the margin lots opens nothing",
         {{"A70601", "2330", kMargin, kBuy, "3", Dispatch::written},
          {"A70602", "2330", kShort, kSell, "2", Dispatch::written}},
         {{"107/06/01　#1", "1"}, {"107/06/02　#1", "0"}},
         {"107/06/01　#1 <- 107/06/02　#1 2 #1"}},
        {"futures close the opposite side and open the remainder",
         {{"A70601", "206", kFutures, kBuy, "2", Dispatch::written},
          {"A70602", "206", kFutures, kSell, "3", Dispatch::written},
          {"A70603", "206", kFutures, kBuy, "1", Dispatch::written}},
         {{"107/06/01　#1", "0"}, {"107/06/02　#1", "0"}, {"107/06/03　#1", "0"}},
         {"107/06/01　#1 <- 107/06/02　#1 2 #1", "107/06/02　#1 <- 107/06/03　#1 1 #1"}},
        {"a lot closed in three steps numbers its links 1, 2, 3",
         {{"A70601", "2330", kGeneral, kBuy, "3", Dispatch::written},
          {"A70602", "2330", kGeneral, kSell, "1", Dispatch::written},
          {"A70603", "2330", kGeneral, kSell, "1", Dispatch::written},
          {"A70604", "2330", kGeneral, kSell, "1", Dispatch::written}},
         {{"107/06/01　#1", "0"}, {"107/06/02　#1", "0"}, {"107/06/03　#1", "0"}, {"107/06/04　#1", "0"}},
         {"107/06/01　#1 <- 107/06/02　#1 1 #1", "107/06/01　#1 <- 107/06/03　#1 1 #2",
          "107/06/01　#1 <- 107/06/04　#1 1 #3"}},
        {"a back-dated buy is closed first; year 99 before year 100",
         {{"A00104", "2330", kGeneral, kBuy, "1", Dispatch::written},
          {"991231", "2330", kGeneral, kBuy, "1", Dispatch::written},
          {"A00105", "2330", kGeneral, kSell, "1", Dispatch::written}},
         {{"100/01/04　#1", "1"}, {"99/12/31　#1", "0"}, {"100/01/05　#1", "0"}},
         {"99/12/31　#1 <- 100/01/05　#1 1 #1"}},
        {"a back-dated sale never closes a lot bought after it",
         {{"A70605", "2330", kGeneral, kBuy, "1", Dispatch::written},
          {"A70603", "2330", kGeneral, kSell, "1", Dispatch::no_lot},
          {"A70601", "2330", kGeneral, kBuy, "1", Dispatch::written},
          {"A70603", "2330", kGeneral, kSell, "2", Dispatch::over_sell}},
         {{"107/06/05　#1", "1"}, {"107/06/01　#1", "1"}},
         {}},
        {"a back-dated futures sale is covered by the buy entered before it, dated after it",
         {{"A70605", "206", kFutures, kBuy, "2", Dispatch::written},
          {"A70603", "206", kFutures, kSell, "1", Dispatch::written}},
         {{"107/06/05　#1", "1"}, {"107/06/03　#1", "0"}},
         {"107/06/03　#1 <- 107/06/05　#1 1 #1"}},
        {"a back-dated sale closes the lot a later sale had taken; the later one takes the next",
         {{"A70601", "2330", kGeneral, kBuy, "1", Dispatch::written},
          {"A70602", "2330", kGeneral, kBuy, "1", Dispatch::written},
          {"A70610", "2330", kGeneral, kSell, "1", Dispatch::written},
          {"A70605", "2330", kGeneral, kSell, "1", Dispatch::written}},
         {{"107/06/01　#1", "0"}, {"107/06/02　#1", "0"}, {"107/06/10　#1", "0"}, {"107/06/05　#1", "0"}},
         {"107/06/01　#1 <- 107/06/05　#1 1 #1", "107/06/02　#1 <- 107/06/10　#1 1 #1"}},
        {"fractions of a lot close exactly",
         {{"A70601", "2330", kGeneral, kBuy, "0.1", Dispatch::written},
          {"A70602", "2330", kGeneral, kBuy, "0.2", Dispatch::written},
          {"A70603", "2330", kGeneral, kSell, "0.3", Dispatch::written}},
         {{"107/06/01　#1", "0"}, {"107/06/02　#1", "0"}, {"107/06/03　#1", "0"}},
         {"107/06/01　#1 <- 107/06/03　#1 0.1 #1", "107/06/02　#1 <- 107/06/03　#1 0.2 #1"}},
    };
    for (const Case& c : cases) {
        folder.exec(db::Database::comb, "delete from trade_detail");
        folder.exec(db::Database::comb, "delete from trade1");
        for (const Step& s : c.steps) EXPECT_EQ(enter(s.date, s.code, s.kind, s.bs, s.qty).end, s.end) << c.name;
        EXPECT_EQ(open_qty(), c.open) << c.name;
        EXPECT_EQ(links(), c.links) << c.name;
        expect_quantities_add_up();
    }
}

TEST_F(TradeBookTest, AnEntryThatFailsPartWayLeavesTheBookAsItWas) {
    enter("A70601", "2330", kGeneral, kBuy, "2");
    // The sale's own row cannot be written, after its close-out was.
    folder.exec(db::Database::comb,
                "create trigger no_sales before insert on trade_detail when new.bs = 'S' "
                "begin select raise(abort, 'disk full'); end");
    EXPECT_THROW(enter("A70602", "2330", kGeneral, kSell, "1"), db::Error);
    EXPECT_EQ(open_qty(), (std::map<std::string, std::string>{{"107/06/01　#1", "2"}}));
    EXPECT_TRUE(links().empty());
}

TEST_F(TradeBookTest, ABackDatedSaleThatLeavesALaterOneShortIsRefusedNamingIt) {
    enter("A70601", "2330", kGeneral, kBuy, "2");
    enter("A70610", "2330", kGeneral, kSell, "2");
    const std::vector<std::string> book = dump("trade_detail"), book_links = dump("trade1");
    const EntryResult r = enter("A70605", "2330", kGeneral, kSell, "1");
    EXPECT_EQ(r.end, Dispatch::over_sell);
    EXPECT_EQ(refusal_text({r.end, r.refused_date, r.refused_seq}), "1070610 #1賣出數量大於庫存數量!!");
    EXPECT_EQ(dump("trade_detail"), book);
    EXPECT_EQ(dump("trade1"), book_links);
    // Refused on its own account, it names itself.
    const EntryResult own = enter("A70605", "2330", kGeneral, kSell, "3");
    EXPECT_EQ(own.end, Dispatch::over_sell);
    EXPECT_EQ(own.refused_date, "A70605");
    EXPECT_EQ(own.refused_seq, own.seq);
}

TEST_F(TradeBookTest, RowsTakeTheRatesOfTheirKind) {
    RateTexts texts = initial_rates();
    texts[ts_self_rate] = "50";
    const TradeRates margin = rates_for_trade(texts, kMargin, "2330");
    EXPECT_EQ(margin.ts_self_rate, 50);
    EXPECT_EQ(margin.ts_rate, 6);
    EXPECT_EQ(margin.ch_prom_rate, 0);
    const TradeRates shorts = rates_for_trade(texts, kShort, "2330");
    EXPECT_EQ(shorts.ch_prom_rate, 90);
    EXPECT_EQ(shorts.ch_com_rate, 0.07);
    EXPECT_EQ(shorts.ts_self_rate, 0);
    EXPECT_EQ(rates_for_trade(texts, kFutures, "206").prom, 90000);
    EXPECT_EQ(rates_for_trade(texts, kFutures, "406").prom, 23000);
    EXPECT_EQ(rates_for_trade(texts, kFutures, "501").prom, 0);
    EXPECT_EQ(rates_for_trade(texts, kFutures, "206").com_rate, 0.3);
    // The rate is the typed decimal, not a single-precision neighbour of it.
    EXPECT_EQ(rates_for_trade(texts, kGeneral, "2330").com_rate, 0.1425);
    texts[te_prom] = "7萬";
    EXPECT_EQ(first_bad_rate(texts), te_prom);
}

TEST_F(TradeBookTest, RatesFileRoundTripsAndAShortFileKeepsTheOtherInitialTexts) {
    const std::string path = folder.file("rates.inf").string();
    EXPECT_EQ(read_rates(path), initial_rates());
    RateTexts texts = initial_rates();
    texts[com_rate] = "0.1";
    write_rates(path, texts);
    EXPECT_EQ(common::read_file_bytes(path).substr(0, 16), "\"0.3\"\r\n\"0.1\"\r\n\"0");
    EXPECT_EQ(read_rates(path), texts);
    common::RecordWriter two;
    two.text_line("0.2").text_line("0.5").save(path);
    RateTexts expected = initial_rates();
    expected[tex_rate] = "0.2";
    expected[com_rate] = "0.5";
    EXPECT_EQ(read_rates(path), expected);
}

TEST_F(TradeBookTest, OneLotIsValuedAtTheLatestClose) {
    auto lot = [](std::string_view kind, std::string_view bs, const char* code, const char* price, const char* qty) {
        Trade t;
        t.trd_date = "A70601";
        t.seq = 1;
        t.kind = std::string(kind);
        t.bs = std::string(bs);
        t.stk_no = code;
        t.price = *parse_decimal(price, kPriceDecimals);
        t.qty = t.now_qty = *parse_decimal(qty, kQtyDecimals);
        t.rates = rates_for_trade(initial_rates(), kind, code);
        return t;
    };
    const Holding margin = value_lot(lot(kMargin, kBuy, "2330", "100", "2"), "", 100.0);
    EXPECT_DOUBLE_EQ(margin.book, 200000);
    EXPECT_DOUBLE_EQ(margin.fee, 285);
    EXPECT_DOUBLE_EQ(*margin.actual, 80285);
    EXPECT_DOUBLE_EQ(*margin.profit, 0);
    EXPECT_FALSE(margin.losing);

    const Holding futures = value_lot(lot(kFutures, kBuy, "206", "7000", "2"), "", 7010.0);
    EXPECT_DOUBLE_EQ(futures.book, 180000);
    EXPECT_DOUBLE_EQ(*futures.profit, 4000);
    EXPECT_FALSE(value_lot(lot(kFutures, kBuy, "501", "7000", "2"), "", 7010.0).profit);

    const Holding below = value_lot(lot(kGeneral, kBuy, "2330", "50", "3"), "", 49.5);
    EXPECT_TRUE(below.losing);
    EXPECT_DOUBLE_EQ(*below.profit, -1500);
    EXPECT_FALSE(value_lot(lot(kGeneral, kBuy, "2330", "50", "3"), "", 50.0).losing);
    const Holding shorted = value_lot(lot(kShort, kSell, "2330", "80", "1"), "", 75.0);
    EXPECT_FALSE(shorted.losing);
    EXPECT_DOUBLE_EQ(*shorted.profit, 5000);
    // Without a price a lot is neither losing nor counted.
    const Holding unpriced = value_lot(lot(kGeneral, kBuy, "2330", "50", "3"), "", std::nullopt);
    EXPECT_FALSE(unpriced.losing);
    EXPECT_FALSE(unpriced.profit);
    EXPECT_DOUBLE_EQ(unpriced.book, 150000);
}

TEST_F(TradeBookTest, HoldingsGoOnPastACodeWithoutADayTableAndKeepLargeTotalsWhole) {
    folder.add_day_bars("2330", {{"A70601", 600, 600, 600, 600.05, 1}, {"A70602", 610, 610, 610, 610.05, 1}});
    enter("A70601", "2330", kGeneral, kBuy, "30", "600.05");  // 18,001,500 + fee
    enter("A70601", "2317", kGeneral, kBuy, "1", "100");      // no day table
    folder.create_code_table(db::CodeTable::day, "501");      // an empty day table
    enter("A70601", "501", kFutures, kSell, "1", "7000");
    db::Connection comb = folder.open(db::Database::comb);
    db::Connection user = folder.open(db::Database::user);
    const Holdings h = read_holdings(comb, user);
    ASSERT_EQ(h.lots.size(), 3u);
    EXPECT_EQ(h.lots[0].lot.stk_no, "2317");
    EXPECT_FALSE(h.lots[0].close);
    EXPECT_EQ(h.lots[1].lot.stk_no, "2330");
    EXPECT_EQ(h.lots[1].stk_name, "名2330");
    EXPECT_DOUBLE_EQ(*h.lots[1].close, 610.05);
    EXPECT_FALSE(h.lots[2].close);
    // 18,001,500 + 25,652.1375 fee + 100,000 + 142.5 fee, past float's whole range.
    EXPECT_DOUBLE_EQ(h.stk_amt, 18001500 + 25652.1375 + 100000 + 142.5);
    EXPECT_DOUBLE_EQ(h.stk_ern, 300000);
    EXPECT_DOUBLE_EQ(h.fex_ern, 0);
}

}  // namespace
}  // namespace portfolio

namespace portfolio {
namespace {

TEST_F(TradeBookTest, RebuildRenumbersEachDateAndRematchesInDateOrder) {
    // Three trades of one date with the second deleted, and a sale matched at
    // entry against a lot bought after an older, back-dated one.
    enter("A70601", "2317", kGeneral, kBuy, "1");
    enter("A70601", "2317", kGeneral, kBuy, "1");
    enter("A70601", "2317", kGeneral, kBuy, "1");
    enter("A70601", "2317", kGeneral, kSell, "1");
    folder.exec(db::Database::comb, "delete from trade_detail where trd_date = 'A70601' and seq = 2");
    enter("A70603", "2330", kGeneral, kBuy, "2");
    enter("A70605", "2330", kGeneral, kSell, "2", "55");
    enter("A70602", "2330", kGeneral, kBuy, "2");
    // A code gone from stkname, and rates that a single-precision copy would change.
    folder.exec(db::Database::comb, "delete from stkname where stk_no = '2317'");
    folder.exec(db::Database::comb, "update trade_detail set com_rate = 0.1425, tex_rate = 0.3");
    const std::vector<std::string> before = dump("trade_detail"), links_before = dump("trade1");

    EXPECT_EQ(rebuild(), std::nullopt);
    EXPECT_EQ(open_qty(), (std::map<std::string, std::string>{{"107/06/01　#1", "0"},
                                                              {"107/06/01　#2", "1"},
                                                              {"107/06/01　#3", "0"},
                                                              {"107/06/02　#1", "0"},
                                                              {"107/06/03　#1", "2"},
                                                              {"107/06/05　#1", "0"}}));
    EXPECT_EQ(links(),
              (std::vector<std::string>{"107/06/01　#1 <- 107/06/01　#3 1 #1", "107/06/02　#1 <- 107/06/05　#1 2 #1"}));
    expect_quantities_add_up();
    db::Connection c = folder.open(db::Database::comb);
    EXPECT_EQ(c.scalar("select count(*) from trade_detail where com_rate = 0.1425 and tex_rate = 0.3")->as_integer(),
              6);
    c.close();
    // The backups hold the book as it was before.
    EXPECT_EQ(dump("re_cucl"), before);
    EXPECT_EQ(dump("re_cucl_1"), links_before);
}

TEST_F(TradeBookTest, ARefusedReplayLeavesTheBookAsItWasAndNamesTheSavedTrade) {
    struct Case {
        const char* name;
        std::string_view kind, bs;  // of the closing trade
        std::string_view lot_kind, lot_bs;
        bool other_lot;  // a smaller open lot remains after the delete
        std::string text;
    };
    const Case cases[] = {
        {"cash, no lot", kGeneral, kSell, kGeneral, kBuy, false, "1070625 #3扣帳無庫存數量!!"},
        {"cash, short", kGeneral, kSell, kGeneral, kBuy, true, "1070625 #3賣出數量大於庫存數量!!"},
        {"margin, short", kMargin, kSell, kMargin, kBuy, true, "1070625 #3賣出數量大於庫存數量!!"},
        {"cover, short", kShort, kBuy, kShort, kSell, true, "1070625 #3回補數量大於庫存數量!!"},
    };
    for (const Case& k : cases) {
        for (const char* t : {"trade_detail", "trade1", "re_cucl", "re_cucl_1"})
            folder.exec(db::Database::comb, std::string("delete from ") + t);
        enter("A70620", "2330", k.lot_kind, k.lot_bs, "2");
        if (k.other_lot) enter("A70621", "2330", k.lot_kind, k.lot_bs, "1");
        enter("A70625", "2317", kGeneral, kBuy, "1");
        enter("A70625", "2317", kGeneral, kBuy, "1");
        enter("A70625", "2330", k.kind, k.bs, "2");  // seq 3, closes the lot of A70620
        folder.exec(db::Database::comb, "delete from trade_detail where trd_date = 'A70620'");
        const std::vector<std::string> book = dump("trade_detail"), book_links = dump("trade1");

        const std::optional<Refusal> refused = rebuild();
        ASSERT_TRUE(refused) << k.name;
        EXPECT_EQ(refusal_text(*refused), k.text) << k.name;
        EXPECT_EQ(dump("trade_detail"), book) << k.name;
        EXPECT_EQ(dump("trade1"), book_links) << k.name;
        EXPECT_EQ(dump("re_cucl"), book) << k.name;
        EXPECT_EQ(dump("re_cucl_1"), book_links) << k.name;
    }
    EXPECT_EQ(refusal_text({Dispatch::no_lot, "930112", 1}), "930112 #1扣帳無庫存數量!!");
}

TEST_F(TradeBookTest, RebuildTakesAnyNumberOfDatesAndAFailureKeepsTheBook) {
    // More dates than a fixed table of 401 slots would hold.
    for (int d = 0; d < 402; ++d) {
        char key[8];
        std::snprintf(key, sizeof key, "A%d%02d%02d", 1 + d / 336, 1 + d / 28 % 12, 1 + d % 28);
        folder.insert(db::Database::comb, "trade_detail",
                      {{"trd_date", key},
                       {"seq", 5},
                       {"stk_no", "2330"},
                       {"kind", "一般"},
                       {"bs", "B"},
                       {"price", 10.0},
                       {"qty", 1.0},
                       {"now_qty", 1.0}});
    }
    EXPECT_EQ(rebuild(), std::nullopt);
    db::Connection c = folder.open(db::Database::comb);
    EXPECT_EQ(c.scalar("select count(*) from trade_detail where seq = 1")->as_integer(), 402);
    c.close();

    // A database error part-way through the replay rolls it back.
    enter("A70601", "2317", kGeneral, kBuy, "1");
    const std::vector<std::string> book = dump("trade_detail");
    folder.exec(db::Database::comb,
                "create trigger no_2317 before insert on trade_detail when new.stk_no = '2317' "
                "begin select raise(abort, 'disk full'); end");
    EXPECT_THROW(rebuild(), db::Error);
    EXPECT_EQ(dump("trade_detail"), book);
    EXPECT_EQ(dump("re_cucl"), book);
}

TEST_F(TradeBookTest, TheDatedCopyHoldsTheFourTablesAndIsNeverOverwritten) {
    enter("A70601", "2330", kGeneral, kBuy, "2");
    enter("A70602", "2330", kGeneral, kSell, "1");
    EXPECT_EQ(book_copy_name(2018, 6, 25, 9, 30, 5), "trade_book_20180625_093005.bak");
    const std::filesystem::path file = folder.root() / "copy.bak";
    db::Connection c = folder.open(db::Database::comb);
    save_book_copy(c, file);
    EXPECT_THROW(save_book_copy(c, file), db::Error);
    c.close();
    db::Connection copy = db::Connection::open_file(file);
    EXPECT_EQ(copy.scalar("select count(*) from trade_detail")->as_integer(), 2);
    EXPECT_EQ(copy.scalar("select count(*) from trade1")->as_integer(), 1);
    EXPECT_TRUE(copy.table_exists("re_cucl"));
    EXPECT_TRUE(copy.table_exists("re_cucl_1"));
}

TEST_F(TradeBookTest, ADatedCopyThatCannotBeCompletedLeavesNoFileUnderItsName) {
    enter("A70601", "2330", kGeneral, kBuy, "2");
    folder.exec(db::Database::comb, "drop table re_cucl_1");  // the copy fails at its last table
    const std::filesystem::path file = folder.root() / "copy.bak";
    db::Connection c = folder.open(db::Database::comb);
    EXPECT_THROW(save_book_copy(c, file), db::Error);
    c.close();
    EXPECT_FALSE(std::filesystem::exists(file));
    for (const auto& e : std::filesystem::directory_iterator(folder.root()))
        EXPECT_EQ(e.path().filename().string().find("copy.bak"), std::string::npos) << e.path();
}

TEST(ClosedLinkEstimate, WorkedExamplesAndTheMendedPairings) {
    auto lot = [](const char* date, const char* code, std::string_view kind, std::string_view bs, double price,
                  TradeRates rates) {
        Trade t;
        t.trd_date = date;
        t.seq = 1;
        t.stk_no = code;
        t.kind = std::string(kind);
        t.bs = std::string(bs);
        t.price = price_from_stored(price);
        t.rates = rates;
        return t;
    };
    const TradeRates cash{.tex_rate = 0.3, .com_rate = 0.1425};
    const TradeRates margin{.tex_rate = 0.3, .com_rate = 0.1425, .ts_rate = 6, .ts_self_rate = 40};
    const TradeRates shorts{.tex_rate = 0.3, .com_rate = 0.1425, .ch_rate = 0.3, .ch_com_rate = 0.07};
    struct Case {
        const char* name;
        Trade lot;
        double qty, close;
        const char* cls_date;
        double amount, profit;
    };
    const Case cases[] = {
        {"cash", lot("940110", "2330", kGeneral, kBuy, 50, cash), 2, 55, "940110", 100'000, 9'370.75},
        {"margin, 90 days", lot("940110", "2330", kMargin, kBuy, 100, margin), 1, 110, "940410", 100'000,
         109'513.25 - 6 * (91.0 / 365 * 60 * 100'000 / 100) / 100 - 100'142.5},
        {"short, 90 days", lot("940110", "2330", kShort, kSell, 100, shorts), 1, 90, "940410", 100'000,
         99'487.5 - (90'128.25 - 0.3 * (91.0 / 365 * 100'000) / 100)},
        {"futures 2", lot("940110", "206", kFutures, kBuy, 7000, {.tex_rate = 0.025, .com_rate = 0.3, .prom = 90000}),
         1, 7100, "940111", 1'400'000, 18'755},
        {"mini futures",
         lot("940110", "406", kFutures, kSell, 7000, {.tex_rate = 0.025, .com_rate = 0.3, .prom = 23000}), 1, 6900,
         "940111", 350'000, 4'688.25},
        // The fee on the margin counts every contract.
        {"futures, 3 contracts", lot("940110", "206", kFutures, kBuy, 7000, {.com_rate = 0.3, .prom = 90000}), 3, 7000,
         "940111", 4'200'000, -2 * 3 * 270},
        // A margin lot closed by a short sale is a margin sale, a short lot
        // closed by a margin purchase a cover: the estimate follows the lot.
        {"margin lot, any closer", lot("940110", "2330", kMargin, kBuy, 100, margin), 1, 110, "940110", 100'000,
         109'513.25 - 6 * (1.0 / 365 * 60 * 100'000 / 100) / 100 - 100'142.5},
    };
    for (const Case& c : cases) {
        const auto e = estimate_link(c.lot, qty_from_stored(c.qty), price_from_stored(c.close), c.cls_date);
        ASSERT_TRUE(e) << c.name;
        EXPECT_NEAR(e->amount, c.amount, 1e-6) << c.name;
        EXPECT_NEAR(e->profit, c.profit, 1e-6) << c.name;
    }
    // Futures without a point value and unknown kinds give no estimate.
    EXPECT_FALSE(estimate_link(lot("940110", "501", kFutures, kBuy, 7000, {}), 1000, 70000000, "940111"));
    EXPECT_FALSE(estimate_link(lot("940110", "2330", "現股", kBuy, 50, {}), 1000, 500000, "940111"));
    // Leap days count; a key across ROC year 100 reads its letter.
    EXPECT_EQ(days_between("931231", "940101"), 1);  // 2004 was a leap year
    EXPECT_EQ(days_between("930228", "930301"), 2);
    EXPECT_EQ(days_between("991231", "A00101"), 1);
    EXPECT_EQ(days_between("940110", "940410"), 90);
    EXPECT_EQ(days_between("941340", "940410"), std::nullopt);
}

}  // namespace
}  // namespace portfolio
