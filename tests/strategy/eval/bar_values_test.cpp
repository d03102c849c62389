// Bar dates and times, the historical bar quote, the screening date and side
// results, Rnd, and the values read from the databases.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dates.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/eval_fixture.h"
#include "strategy/eval/evaluator.h"
#include "strategy/eval/fundamental_values.h"
#include "strategy/eval/stock_rows.h"
#include "support/data_folder.h"

using namespace strategy::eval;

namespace {

TEST(BarValues, DateAndTimeOfABar) {
    eval_test::Run r;
    StockRows rows = eval_test::day_rows(std::vector<float>(20, 10));  // 1130102 .. 1130121
    rows.chips.resize(20);
    r.load(rows);
    EXPECT_EQ(r.value("2170L"), 1130121);
    EXPECT_EQ(r.value("2171L"), 1130120);
    EXPECT_EQ(r.value("2180L"), 1330);
    EXPECT_EQ(r.value("2171M"), 1130120);  // the newest day of the week before
    EXPECT_EQ(r.value("2181M"), common::week_of_year({2024, 1, 20}));
    EXPECT_EQ(r.value("2180A"), 1130121);  // the chip stores carry the date only
    r.st.custom.assign("k", 2);
    EXPECT_EQ(r.value("217#Lk"), 1130119);
    EXPECT_EQ(r.failure("2170Z"), EvalError::subscript);
}

// Five-minute bars of three days ending 0905, 0910 and 0915, close = day x 10 + slot.
StockRows three_days() {
    StockRows rows = eval_test::day_rows({10, 20, 30});
    for (int d = 1; d <= 3; ++d) {
        for (int s = 1; s <= 3; ++s) {
            ind::Bar b;
            b.date = 1130101 + d;
            b.hhmm = static_cast<int16_t>(900 + 5 * s);
            b.open = b.high = b.low = b.close = static_cast<float>(d * 10 + s);
            b.volume = 1;
            rows.five.append(b);
        }
    }
    return rows;
}

TEST(BarValues, HistoricalQuoteMatchesDaysBackAndExactBarTime) {
    eval_test::Run r;
    r.load(three_days());
    struct Case {
        const char* token;
        float value;
    } cases[] = {
        {"2560/D/915/4收盤價", -1},  // the newest bar is never matched
        {"2560/D/910/4收盤價", 32}, {"2561/D/910/4收盤價", 22}, {"2562/D/905/2最高價", 11},
        {"2561/D/907/4收盤價", -1}, {"2563/D/905/4收盤價", -1}, {"2561/D/910/7", -1},
        {"2561/D/910/0", -1},       {"256#/D/910/4", -1},       {"2562/L/1330/4收盤價", 10},
    };
    for (const Case& c : cases) EXPECT_EQ(r.value(c.token), c.value) << c.token;
    r.st.scalar_vals[1] = 1;  // Vb
    EXPECT_EQ(r.value("256b/D/910/4"), 22);
    EXPECT_EQ(r.failure("2561/A/910/4"), EvalError::subscript);
}

TEST(BarValues, ScreeningDateAndSideResultsAsWholeNumbers) {
    eval_test::Run r;
    r.st.scan_date = "941227";
    EXPECT_EQ(r.value("162"), 941227);
    r.st.scan_date = "A70625";
    EXPECT_EQ(r.value("162"), 1070625);
    r.st.scan_date = "";
    EXPECT_EQ(r.failure("162"), EvalError::type_mismatch);
    EXPECT_EQ(r.value("163"), 0);  // "0" before any scan
    EXPECT_EQ(r.value("165"), 0);
    r.st.range_second_date = "1130105";
    r.st.rank_hi_date = "1130103";
    r.st.rank_lo_date = "1130104";
    r.st.range_second_val = 12.5f;
    EXPECT_EQ(r.value("166"), 1130105);
    EXPECT_EQ(r.value("167"), 1130103);
    EXPECT_EQ(r.value("168"), 1130104);
    EXPECT_EQ(r.value("165"), 12.5f);
    r.st.range_top_date = "x";
    EXPECT_EQ(r.failure("163"), EvalError::type_mismatch);
    for (int i = 0; i < 20; ++i) {
        const float v = r.value("189");
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 1);
    }
    // A run sets the screening date to its stock's newest day.
    Evaluator ev(strategy::Program({"162"}));
    ev.load_stock("2330", "", eval_test::day_rows({1, 2}), "00000000100");
    EXPECT_EQ(ev.state().scan_date, "B30103");
    EXPECT_EQ(ev.eval_expr(1, 1, 1).value, 1130103);
}

TEST(FundamentalValues, TickStepsAndRevenueMonths) {
    struct Tick {
        float base;
        int n;
        float price;
    } ticks[] = {
        {9.99f, -2, 10.05f}, {10, 1, 9.99f}, {50, 1, 49.95f},   {50, -1, 50.1f}, {100, -1, 100.5f},
        {500, 1, 499.5f},    {501, 1, 500},  {12.3f, 0, 12.3f}, {0, 2, -0.02f},
    };
    for (const Tick& t : ticks) EXPECT_FLOAT_EQ(tick_price(t.base, t.n), t.price) << t.base << " " << t.n;
    struct Key {
        const char* date;
        int key;
    } keys[] = {{"941227", 9411}, {"950115", 9411}, {"950125", 9412}, {"A00105", 9911}, {"B30321", 11302}};
    for (const Key& k : keys) EXPECT_EQ(revenue_key(k.date), k.key) << k.date;
    EXPECT_THROW(revenue_key("1130321"), EvalError);
}

// Fundamentals answering from fixed rows, recording what was asked.
struct Fixed : Fundamentals {
    std::optional<int> market_of(std::string_view) override { return 1; }
    std::optional<double> capital_of(std::string_view code) override {
        return code == "2330" ? std::optional<double>(2593) : std::nullopt;
    }
    std::optional<float> concentration_at(std::string_view, double price) override {
        prices.push_back(price);
        return price == 10.05f ? std::optional<float>(7.5f) : std::nullopt;
    }
    std::vector<std::optional<float>> index_changes(std::string_view key, int rows) override {
        asked_rows.push_back(rows);
        std::vector<std::optional<float>> all = {12.5f, -3, 8};
        if (key < "B30101") all.clear();
        if (rows >= 0 && rows < static_cast<int>(all.size())) all.resize(static_cast<std::size_t>(rows));
        return all;
    }
    std::vector<RevenueReport> revenue_reports(std::string_view, int key, int rows) override {
        keys.push_back(key);
        std::vector<RevenueReport> all = {
            {500000, 1e6, 1, 2, 3}, {400000, 5e5, 4, 5, 6}, {300000, 1e5, 7, 8, std::nullopt}};
        if (rows < static_cast<int>(all.size())) all.resize(static_cast<std::size_t>(rows));
        return all;
    }
    std::vector<double> prices;
    std::vector<int> asked_rows, keys;
};

TEST(FundamentalValues, ConcentrationIndexPointsCapitalAndRevenue) {
    eval_test::Run r;
    Fixed fixed;
    r.svc.fundamentals = &fixed;
    StockRows rows = eval_test::day_rows({9, 9.99f});
    rows.chips.resize(2);
    r.load(rows);
    r.st.scan_stk_no = "2330";
    r.st.scan_date = "B30321";
    EXPECT_EQ(r.value("1560A-2"), 7.5f);
    EXPECT_EQ(r.value("1560A  0"), 0);
    EXPECT_EQ(fixed.prices.back(), 9.99f);
    EXPECT_EQ(r.failure("1560Axx"), EvalError::type_mismatch);

    EXPECT_EQ(r.value("1590"), 12.5f);
    EXPECT_EQ(r.value("1591"), -3);
    EXPECT_EQ(r.value("1599"), 8);  // fewer days: the oldest
    EXPECT_EQ(r.value("159#"), 8);
    EXPECT_EQ(fixed.asked_rows, (std::vector<int>{1, 2, 10, -1}));
    r.st.scan_date = "A91231";
    EXPECT_EQ(r.value("1590"), 0);

    EXPECT_EQ(r.value("203"), 2593);
    r.st.scan_stk_no = "1101";
    EXPECT_EQ(r.value("203"), 0);

    r.st.scan_date = "B30321";
    EXPECT_EQ(r.value("2041N月營收"), 5);
    EXPECT_EQ(r.value("2042N月營收_去年同月比較%"), 5);
    EXPECT_EQ(r.value("2049N月營收_年累計"), 1);  // fewer reports: the oldest
    EXPECT_EQ(fixed.keys.back(), 11302);
    const std::size_t asked = fixed.keys.size();
    EXPECT_EQ(r.value("2040N月營收"), 0);
    EXPECT_EQ(r.value("2041N股價"), 0);
    EXPECT_EQ(fixed.keys.size(), asked);                                   // no query for either
    EXPECT_EQ(r.failure("2043N月營收_年累計比較%"), EvalError::database);  // a Null figure
}

TEST(FundamentalValues, DatabaseReadersUseTheirTables) {
    test_support::DataFolder f;
    f.insert(db::Database::comb, "profile", {{"stk_no", "2330"}, {"fd1", 2593}});
    f.insert(db::Database::comb, "pres", {{"stk_no", "2330"}, {"price", 10.05}, {"wt", 7.5}});
    f.insert(db::Database::comb, "pres", {{"stk_no", "2317"}, {"price", 10.05}, {"wt", 1.5}});
    for (const auto& [ym, rate] : std::vector<std::pair<std::string, double>>{{"9912", 1}, {"10001", 2}, {"10002", 3}})
        f.insert(db::Database::comb, "report1",
                 {{"stk_no", "2330"}, {"stk_ym", ym}, {"rep_kind", "M"}, {"incm_this", 1}, {"rate_year", rate}});
    f.add_day_bars("000", {{"B30320", 0, 0, 0, 0, 0, 5}, {"B30321", 0, 0, 0, 0, 0, -2}, {"B30322", 0, 0, 0, 0, 0, 9}});
    DbFundamentals db;
    EXPECT_EQ(db.capital_of("2330"), 2593);
    EXPECT_EQ(db.capital_of("1101"), std::nullopt);
    // A profile row without its capital (a folder filled from the exchanges'
    // public data) is no data, as no row is.
    f.insert(db::Database::comb, "profile", {{"stk_no", "5347"}, {"fd2", "1994/12/05"}});
    EXPECT_EQ(db.capital_of("5347"), std::nullopt);
    EXPECT_EQ(db.concentration_at("2330", 10.05f), 7.5f);
    EXPECT_EQ(db.concentration_at("2330", 10.1), std::nullopt);
    EXPECT_EQ(db.index_changes("B30321", 5), (std::vector<std::optional<float>>{-2, 5}));
    EXPECT_EQ(db.index_changes("B30322", 1), (std::vector<std::optional<float>>{9}));
    const auto reports = db.revenue_reports("2330", 10001, 5);  // 100/01 sorts after 99/12 as a number
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].rate_year, 2);
    EXPECT_EQ(reports[1].rate_year, 1);
    EXPECT_EQ(reports[0].total_year, std::nullopt);
}

}  // namespace
