// The solver's facts: the approximate-value band, the revenue month key,
// the date forms, the sector table, the readable lines and their deletion,
// and the dating of a candle sequence on trading days.

#include <gtest/gtest.h>

#include "screens/solver/solver_facts.h"

namespace screens::solver {
namespace {

TEST(SolverFacts, ApproximateValuesTakeTheBandOfTheirLeadingDigit) {
    struct Case {
        const char* typed;
        float low, high;
    };
    const Case cases[] = {
        {"35", 30, 40},
        {"35.7", 30, 40},
        {"7", 7, 8},
        {"0.5", 0, 1},
        {"250", 200, 300},
        {"1000", 1000, 2000},
        {"9999", 9000, 10000},
        {"-35", -39.99f, -29.99f},
        {"-7", -7.99f, -6.99f},
        {"-0.5", -1.99f, -0.99f},
        {"50000", 50000, 60000},  // beyond a 16-bit whole number: still its band
    };
    for (const Case& c : cases) {
        const auto r = calc_approx_range(c.typed);
        ASSERT_TRUE(r) << c.typed;
        EXPECT_FLOAT_EQ(r->low, c.low) << c.typed;
        EXPECT_FLOAT_EQ(r->high, c.high) << c.typed;
    }
    EXPECT_FALSE(calc_approx_range("abc"));
    EXPECT_FALSE(calc_approx_range(""));
    EXPECT_FALSE(calc_approx_range("1e20"));
}

TEST(SolverFacts, RevenueMonthAndDateForms) {
    const std::pair<const char*, const char*> months[] = {{"A70625", "10705"},
                                                          {"A70105", "10611"},
                                                          {"A70210", "10612"},
                                                          {"A70315", "10702"},
                                                          {"941227", "9411"},
                                                          {"A00105", "9911"},
                                                          {"", ""},
                                                          {"A7XX25", ""}};
    for (const auto& [key, month] : months) EXPECT_EQ(calc_report_periods(key), month) << key;
    EXPECT_EQ(screen_date("A70625"), "1070625");
    EXPECT_EQ(screen_date("941227"), "941227");
    EXPECT_EQ(screen_date(""), "");
    EXPECT_EQ(key_of_caption("1070625"), "A70625");
    EXPECT_EQ(key_of_caption("941227"), "941227");
}

TEST(SolverFacts, SectorsHoldOnlyTheirOwnPrefixes) {
    EXPECT_TRUE(in_sector("塑膠類", "6505"));
    EXPECT_TRUE(in_sector("紡織類", "6505"));  // "65" stands in two sectors
    EXPECT_TRUE(in_sector("其他類", "8905"));
    EXPECT_TRUE(in_sector("電子類", "6208"));
    EXPECT_FALSE(in_sector("水泥類", "1201"));
    EXPECT_FALSE(in_sector("水泥類", "NA01")) << "the filler of empty slots is no prefix";
    EXPECT_FALSE(in_sector("不確定", "1101"));
    EXPECT_EQ(sector_codes()[19][0], "89");
    EXPECT_EQ(sector_codes()[1][1], "NA");
}

TEST(SolverFacts, ReadableLinesShowTheScreenDateAndDeleteOnlyTheFirstEqualLine) {
    SolverConditions c;
    c.co_fact = {
        {kind::capital, "", "約50", ""}, {kind::revenue_rank, "", "3高", ""}, {kind::sector, "", "水泥類", ""}};
    c.day_fact = {{kind::open, "A70625", "=50", ""},
                  {kind::new_extreme, "A70625", "20新高", ""},
                  {kind::new_extreme, "941227", "5新低", ""},
                  {kind::ticks_short, "A70625", "1漲停板", ""},
                  {kind::margin_change, "A70625", "增加=500", ""},
                  {kind::last_trade, "A70625", "", ""},
                  {kind::open, "A70625", "=50", ""}};
    c.seq_fact = {{kind::day1, "A70622", "陽棒", ""}};
    const std::vector<std::string> lines = build_cond_text(c);
    const std::vector<std::string> expected{"資本額約50億",
                                            "上月營收創歷年第3高",
                                            "水泥類股",
                                            "1070625 開盤價=50元",
                                            "1070625 今日最高價創20日新高",
                                            "941227 今日最低價創5日新低",
                                            "1070625 盤中差1檔漲停板",
                                            "1070625 融資增加=500張",
                                            "1070625 最後一筆成交張",
                                            "1070625 開盤價=50元",
                                            "1070622 Ｋ線:陽棒"};
    EXPECT_EQ(lines, expected);

    delete_cond_line(c, "1070625 開盤價=50元");
    ASSERT_EQ(c.day_fact.size(), 6u);
    EXPECT_EQ(c.day_fact.back().fact_value, "=50") << "the second equal fact stays";
    EXPECT_EQ(c.day_fact.front().kind, kind::new_extreme);

    // A letter-dated line keeps 50 characters after the year digits.
    SolverConditions longer;
    longer.day_fact = {{kind::candle, "A70625", std::string(60, 'x'), ""}};
    EXPECT_EQ(build_cond_text(longer)[0], "1070625 Ｋ線:" + std::string(41, 'x'));
}

TEST(SolverFacts, ASequenceIsDatedBackwardsFromItsLastDay) {
    std::vector<SolverFact> seq{{kind::day1, "A70630", "陽棒", ""}, {kind::day1 + 2, "A70630", "陰棒", ""}};
    date_sequence(seq, {"A70629", "A70628"});
    EXPECT_EQ(seq[1].fact_date, "A70629");
    EXPECT_EQ(seq[0].fact_date, "A70628");
    std::vector<SolverFact> shorter{{kind::day1, "A70630", "陽棒", ""}, {kind::day1 + 1, "A70630", "陰棒", ""}};
    date_sequence(shorter, {"A70629"});
    EXPECT_EQ(shorter[0].fact_date, "A70630") << "a short calendar leaves the earliest entries on the chosen date";
}

}  // namespace
}  // namespace screens::solver
