// The trade book without its window: exact amounts, texts of dates and keys,
// numbering, the close-out matching of every kind and side, whole entries,
// the rates file and the valuation of open lots.

#include <gtest/gtest.h>

#include <map>

#include "common/records.h"
#include "common/text_file.h"
#include "portfolio/holdings.h"
#include "portfolio/rates.h"
#include "portfolio/trade_book.h"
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
        {"50.5", 4, 505000}, {"0.1425", 4, 1425},   {".5", 3, 500},       {"5.", 3, 5000},
        {" 3 ", 3, 3000},    {"0.30", 1, 3},        {"1.0005", 4, 10005}, {"1.00051", 4, std::nullopt},
        {"0.0001", 3, {}},   {"-5", 3, {}},         {"1e3", 3, {}},       {"1,000", 3, {}},
        {"", 3, {}},         {".", 3, {}},          {"5a", 3, {}},        {"1.2.3", 3, {}},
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
    for (const Case c : {Case{"212", true}, {"206", true}, {"801", true}, {"501", true}, {"213", false},
                         {"112", false}, {"2120", false}, {"912", false}, {"", false}, {"200", false}})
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
            db::Rows l = c.query("select cls_qty from trade1 where (trd_date = ? and seq = ?) or (cls_date = ? and cls_seq = ?)",
                                 {t.trd_date, t.seq, t.trd_date, t.seq});
            while (l.next()) linked += qty_from_stored(l.real(0));
            EXPECT_EQ(t.qty, t.now_qty + linked) << trade_key_text(t.trd_date, t.seq);
        }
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
    enter("A70601", "2317", kGeneral, kBuy, "1", "100");        // no day table
    folder.create_code_table(db::CodeTable::day, "501");       // an empty day table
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
