// The fundamentals queries over small comb.fan fixtures: the company lookup,
// period keys across ROC year 100, the revenue figures of one resolved
// company, the quarterly sheets, the forecast and the holdings.

#include <gtest/gtest.h>

#include "reports/fund/fund_queries.h"
#include "support/data_folder.h"

namespace reports::fund {
namespace {

class FundQueriesTest : public ::testing::Test {
protected:
    FundQueriesTest() {
        folder.add_stock("2330", "台積電");
        folder.add_stock("2331", "精英");
        folder.add_stock("5_10", "百%通");
    }
    db::Connection comb() { return folder.open(db::Database::comb); }
    void profile(const char* code, const char* capital) {
        folder.insert(db::Database::comb, "profile",
                      {{"stk_no", code}, {"fd1", capital}, {"fd5", "董" + std::string(code)}});
    }
    void month(const char* code, const char* ym, double revenue, double total, double last_total, double growth = 0) {
        folder.insert(db::Database::comb, "report1",
                      {{"stk_no", code},
                       {"stk_ym", ym},
                       {"incm_this", revenue},
                       {"rate_year", growth},
                       {"total_year", total},
                       {"total_last_year", last_total}});
    }
    void quarter(const char* code, const char* ys, double pretax, double aftertax, double eps) {
        folder.insert(db::Database::comb, "report3",
                      {{"stk_no", code}, {"rep_ys", ys}, {"fld_9", pretax}, {"fld_14", aftertax}, {"fld_15", eps}});
    }

    test_support::DataFolder folder;
};

TEST(FundKeys, TheYearIsEverythingBeforeTheLastTwoDigits) {
    struct Case {
        const char* key;
        std::optional<int> year, period;
    };
    const Case cases[] = {
        {"9206", 92, 6},          {"11203", 112, 3},         {"10001", 100, 1},          {"901", 9, 1},
        {"12", std::nullopt, 12}, {"a101", std::nullopt, 1}, {"92x1", 92, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key_year(c.key), c.year) << c.key;
        EXPECT_EQ(key_period(c.key), c.period) << c.key;
    }
}

TEST_F(FundQueriesTest, TheLookupTakesACodeOrANamePartAndNeverTheUsersWildcards) {
    profile("2330", "2593");
    profile("2331", "50");
    profile("5_10", "7");
    profile("9999", "1");  // not in stkname: found by its code, with no name
    struct Case {
        const char* typed;
        const char* code;  // "" nothing found
    };
    const Case cases[] = {
        {"2330", "2330"}, {"積電", "2330"}, {"精", "2331"}, {"9999", "9999"}, {"%", "5_10"},
        {"_", ""},        {"", ""},         {"  ", ""},     {"23%", ""},      {"233", ""},
    };
    auto c = comb();
    for (const Case& k : cases) {
        const auto p = query_profile(c, k.typed);
        EXPECT_EQ(p ? p->code : "", k.code) << "typed '" << k.typed << "'";
    }
    const auto p = query_profile(c, "9999");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, "");
    EXPECT_EQ(p->capital, "1");
    EXPECT_EQ(p->fd[5], "董9999");
}

TEST_F(FundQueriesTest, RevenueOfOneResolvedCompanyAcrossRocYear100) {
    // 2330: months of 98 (too old), 99 and 100; 2331 shares no name with it.
    month("2330", "9812", 999, 999, 0);
    for (int m = 1; m <= 12; ++m) {
        char ym[16];
        std::snprintf(ym, sizeof ym, "99%02d", m);
        month("2330", ym, 100.0 * m, 100.0 * m * (m + 1) / 2, 0, 1.5);
    }
    month("2330", "10001", 150, 150, 100, -2);
    month("2330", "10002", 250, 400, 0);
    month("2331", "10012", 7, 7, 7);
    folder.insert(db::Database::comb, "report4",
                  {{"stk_no", "2330"},
                   {"rep_year", "100"},
                   {"fld_1", 1.0},
                   {"fld_2", 8000.0},
                   {"fld_8", 2.0},
                   {"fld_9", 100.0},
                   {"fld_10", 100.0},
                   {"fld_11", 100.0},
                   {"fld_12", 100.0}});
    folder.insert(db::Database::comb, "report4",
                  {{"stk_no", "2330"},
                   {"rep_year", "100"},
                   {"fld_1", 2.0},
                   {"fld_2", 1000.0},
                   {"fld_8", 4.0},
                   {"fld_9", 200.0},
                   {"fld_10", 200.0},
                   {"fld_11", 200.0},
                   {"fld_12", 200.0}});
    // Quarters: 99 Q1..Q4 accumulated; 100 without Q1, Q2 accumulated 300.
    quarter("2330", "9901", 100, 80, 1);
    quarter("2330", "9902", 250, 200, 2);
    quarter("2330", "9903", 300, 240, 2.5);
    quarter("2330", "9904", 500, 400, 4);
    quarter("2330", "10002", 300, 210, 3);

    auto c = comb();
    const auto r = query_revenue(c, "積電");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, "2330");
    EXPECT_EQ(r->name, "台積電");
    EXPECT_EQ(r->year, 100);
    // Previous year 99 in 1..12, the current year 100 in 13..24; 98 is not read.
    EXPECT_EQ(r->months[1].revenue, 100);
    EXPECT_EQ(r->months[12].revenue, 1200);
    EXPECT_EQ(r->months[12].growth, 1.5);
    EXPECT_EQ(r->months[13].revenue, 150);
    EXPECT_EQ(r->months[13].total_growth, 50);
    EXPECT_EQ(r->months[14].total_growth, 0);  // no base last year
    EXPECT_EQ(r->months[15].revenue, 0);
    // The highest forecast version decides: revenue 1000, eps 4, pre-tax 800.
    EXPECT_EQ(r->months[14].achievement, 40);
    EXPECT_EQ(r->months[15].achievement, 0);
    EXPECT_EQ(r->forecast_pretax, 800);
    // The chart series: all 15 months of 2330, oldest first, 98 included.
    ASSERT_EQ(r->series.size(), 15u);
    EXPECT_EQ(r->series.front().ym, "9812");
    EXPECT_EQ(r->series.back().ym, "10002");
    EXPECT_EQ(r->series_max, 1200);
    // Quarters de-accumulated within each year; the year 100 starts from zero.
    EXPECT_EQ(r->pretax[5].profit, 100);
    EXPECT_EQ(r->pretax[6].profit, 150);
    EXPECT_EQ(r->pretax[8].profit, 200);
    EXPECT_EQ(r->aftertax[8].profit, 160);
    EXPECT_EQ(r->pretax[9].profit, 0);
    EXPECT_EQ(r->pretax[10].profit, 300);
    EXPECT_EQ(r->aftertax[10].profit, 210);
    // Growth over the same quarter a year earlier; achievements of the forecast.
    EXPECT_EQ(r->pretax[10].growth, 100);
    EXPECT_EQ(r->pretax[9].growth, 0);
    EXPECT_DOUBLE_EQ(r->pretax[10].achievement, 300.0 / 800 * 100);
    EXPECT_DOUBLE_EQ(r->aftertax[10].achievement, 3.0 / 4 * 100);

    // A name part shared with no month of its own company: only that company's months.
    const auto other = query_revenue(c, "精英");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->code, "2331");
    EXPECT_EQ(other->months[24].revenue, 7);
    EXPECT_EQ(other->months[13].revenue, 0);
    EXPECT_FALSE(query_revenue(c, ""));
}

TEST_F(FundQueriesTest, QuarterSheetsTakeTheNewestYearOrTheYearTypedExactly) {
    auto row = [&](const char* code, const char* ys, const char* bank, double v) {
        folder.insert(db::Database::comb, "report2",
                      {{"stk_no", code}, {"rep_ys", ys}, {"bank", bank}, {"fld_1", v}, {"fld_21", v / 1000}});
    };
    row("2330", "9904", "D", 1);
    row("2330", "10001", "Y", 2);
    row("2330", "10003", "C", 3);
    row("2330", "11002", "D", 4);
    row("2330", "11101", "D", 5);
    row("2330", "9905", "D", 6);  // no such quarter: skipped
    auto c = comb();
    struct Case {
        const char* year_typed;
        const char* year;  // "" nothing found
        const char* bank;
    };
    const Case cases[] = {{"", "111", "D"}, {"100", "100", "C"}, {"99", "99", "D"}, {"11", "", ""}, {"1", "", ""}};
    for (const Case& k : cases) {
        const auto s = query_quarter_sheet(c, SheetTable::balance, "2330", k.year_typed);
        EXPECT_EQ(s ? s->year : "", k.year) << k.year_typed;
        if (s) {
            EXPECT_EQ(s->bank, k.bank) << k.year_typed;
        }
    }
    const auto s = query_quarter_sheet(c, SheetTable::balance, "台積", "100");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->cells[1][1], 2);
    EXPECT_EQ(s->cells[3][1], 3);
    EXPECT_EQ(s->cells[3][21], 0.003);
    EXPECT_FALSE(s->cells[2][1]);
    EXPECT_FALSE(s->cells[1][2]);  // no value stored
}

TEST(FundBalanceLayout, EachLayoutHasItsRowsAndItsPerShareRow) {
    struct Case {
        const char* bank;
        BalanceLayout layout;
        int per_share_row;
        const char* row16;
        const char* row21;
    };
    const Case cases[] = {
        {"D", BalanceLayout::general, 16, "每股淨值", "每股淨值"},
        {"N", BalanceLayout::general, 16, "每股淨值", "每股淨值"},
        {"Y", BalanceLayout::financial, 21, "保留盈餘", "每股淨值"},
        {"C", BalanceLayout::bank, 19, "資產總計", ""},
        {"", BalanceLayout::bank, 19, "資產總計", ""},
    };
    for (const Case& k : cases) {
        const BalanceLayout l = balance_layout(k.bank);
        EXPECT_EQ(l, k.layout) << k.bank;
        EXPECT_STREQ(balance_row_labels(l)[16], k.row16) << k.bank;
        EXPECT_STREQ(balance_row_labels(l)[21], k.row21) << k.bank;
        EXPECT_STREQ(balance_pattern(l, k.per_share_row), "###0.00") << k.bank;
        EXPECT_STREQ(balance_pattern(l, 1), "###,###,###,##0") << k.bank;
        if (l != BalanceLayout::general) {
            EXPECT_STREQ(balance_pattern(l, 16), "###,###,###,##0") << k.bank;
        }
    }
    EXPECT_STREQ(balance_row_labels(BalanceLayout::bank)[19], "每股淨值");
}

TEST_F(FundQueriesTest, TheForecastIsTheNewestYearInItsHighestVersion) {
    auto row = [&](const char* code, const char* year, double version, double revenue) {
        folder.insert(db::Database::comb, "report4",
                      {{"stk_no", code}, {"rep_year", year}, {"fld_1", version}, {"fld_2", revenue}, {"fld_8", 1.5}});
    };
    row("2330", "99", 5, 99);
    row("2330", "100", 2, 1002);
    row("2330", "100", 3, 1003);
    row("2330", "100", 1, 1001);
    row("2331", "101", 1, 7);
    auto c = comb();
    auto f = query_forecast(c, "2330", "");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->year, "100");
    EXPECT_EQ(f->versions, (std::vector<double>{1, 2, 3}));
    ASSERT_EQ(f->figures.size(), 3u);
    EXPECT_EQ(f->figures[2][2], 1003);
    EXPECT_EQ(f->figures[0][2], 1001);
    EXPECT_EQ(f->figures[2][8], 1.5);
    EXPECT_FALSE(f->figures[2][9]);
    f = query_forecast(c, "2330", "99");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->figures.back()[2], 99);
    EXPECT_FALSE(query_forecast(c, "2330", "98"));
}

TEST_F(FundQueriesTest, HoldingsNeedTheExactCodeAndComeByTitle) {
    auto row = [&](const char* position, const char* person, double qty, double rate) {
        folder.insert(db::Database::comb, "mhold",
                      {{"stk_no", "2330"},
                       {"m_position", position},
                       {"m_people", person},
                       {"hold_qty", qty},
                       {"hold_rate", rate}});
    };
    row("董事", "乙", 200, 1.25);
    row("監察人", "丙", 3, 0);
    row("董事", "甲", 1500, 12.5);
    auto c = comb();
    const auto h = query_holdings(c, "2330");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->name, "台積電");
    ASSERT_EQ(h->rows.size(), 3u);
    // By title as text (UTF-8 bytes): the two 董事 rows stand together after 監察人.
    EXPECT_EQ(h->rows[0].position, "監察人");
    EXPECT_EQ(h->rows[1].position, "董事");
    EXPECT_EQ(h->rows[2].position, "董事");
    bool found = false;
    for (const Holding& r : h->rows)
        if (r.person == "甲") {
            found = true;
            EXPECT_EQ(r.qty, "1500");
            EXPECT_EQ(r.rate, "12.5");
        }
    EXPECT_TRUE(found);
    EXPECT_FALSE(query_holdings(c, "台積"));
    EXPECT_FALSE(query_holdings(c, "233"));
    EXPECT_FALSE(query_holdings(c, ""));
}

}  // namespace
}  // namespace reports::fund
