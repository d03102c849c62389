// The solver's search over a small market: every kind of fact beside its
// near miss, the candle shapes, the work files and notes, the early end,
// and a first condition that more than 1,500 stocks pass.

#include <gtest/gtest.h>

#include "common/records.h"
#include "common/text_file.h"
#include "data/db/databases.h"
#include "screens/solver/solver_search.h"
#include "screens/solver/solver_market.h"

namespace screens::solver {
namespace {

using solver_test::kDay;
using solver_test::kDayBefore;

class SolverSearchTest : public ::testing::Test {
protected:
    test_support::DataFolder folder;
    WorkFiles files{folder.file("yellow.dat"), folder.file("mech.dat")};

    SolverSearchTest() { solver_test::build_market(folder); }

    std::vector<ResultRow> search(const SolverConditions& c) {
        auto comb = db::open_db(db::Database::comb);
        auto minuate = db::open_db(db::Database::minuate);
        return run_solver_search(comb, minuate, c, {solver_test::kLatest, "10705"}, files);
    }
    std::vector<std::string> codes(const SolverConditions& c) {
        std::vector<std::string> out;
        for (const ResultRow& r : search(c)) out.push_back(r.code);
        return out;
    }
    static SolverConditions company(int k, const char* value) { return {{{k, "", value, ""}}, {}, {}}; }
    static SolverConditions day(int k, const char* value, const char* date = kDay) {
        return {{}, {{k, date, value, ""}}, {}};
    }
    std::vector<std::string> read_values(const std::filesystem::path& p) {
        auto r = common::RecordReader::from_file(p.string());
        std::vector<std::string> out;
        while (!r.at_end()) out.push_back(r.read_text());
        return out;
    }
};

using Codes = std::vector<std::string>;

TEST_F(SolverSearchTest, CompanyFactsPassTheirBandsAndNotTheirNearMisses) {
    struct Case {
        int k;
        const char* value;
        Codes want;
    };
    const Case cases[] = {
        {kind::listing, "上市", {"1101", "1102", "0050"}},
        {kind::listing, "上櫃", {"1216"}},
        {kind::capital, "約35", {"1101", "1102", "1216"}},
        {kind::capital, "=35", {"1101"}},
        {kind::sector, "水泥類", {"1101", "1102"}},
        {kind::sector, "基金權證", {"0050"}},
        {kind::pe_ratio, "=15", {"1101"}},         // 1102's 15 was an earlier day's
        {kind::revenue, "=12", {"1101", "1102"}},  // 12.49999 and 12.5 (halves to even); 13.5 -> 14
        {kind::revenue, "=14", {"1216"}},          // 13.5; its 12 of 10704 is not last month's
        {kind::revenue_month_rate, "成長15", {"1101"}},
        {kind::revenue_month_rate, "成長15.8", {"1101"}},
        {kind::revenue_year_rate, "衰退15", {"1101"}},  // -16 < rate <= -15; -16 itself out
        {kind::revenue_rank, "5高", {"1101"}},          // ranks beyond 3 test 3
        {kind::revenue_rank, "2低", {"1102"}},
        {kind::margin_rank, "2低", {"1101"}},
        {kind::gross_margin, "=-5", {"1102", "1216"}},  // -6 < m <= -5
        {kind::gross_margin, "=5", {"1101"}},
        {kind::eps, "=2.3", {"1101"}},
        {kind::eps, "=-2.3", {"1102"}},
        {kind::eps, "約2.3", {"1101", "1216", "0050"}},  // 2 <= eps < 3
    };
    for (const Case& c : cases) EXPECT_EQ(codes(company(c.k, c.value)), c.want) << c.k << " " << c.value;
}

TEST_F(SolverSearchTest, DayFactsReadTheirDayAndTheBarsBeforeIt) {
    struct Case {
        int k;
        const char* value;
        Codes want;
    };
    const Case cases[] = {
        {kind::price_state, "漲停板", {"1216"}},
        {kind::price_state, "漲停打開", {}},
        {kind::open, "=50.5", {"1101"}},
        {kind::open, "約50", {"1101"}},
        {kind::close, "=190", {"1102"}},
        {kind::volume, "=2001", {"1101"}},
        {kind::volume, "約2000", {"1101", "1102"}},
        {kind::last_trade, "12", {"1101"}},
        {kind::last_trade, "40", {}},
        {kind::margin_change, "減少=500", {"1101"}},
        {kind::margin_change, "增加=500", {"1102"}},
        {kind::short_change, "增加約50", {"1101"}},
        {kind::institution, "投信賣超=300", {"1101"}},
        {kind::institution, "外資買超約500", {"1101"}},
        {kind::new_extreme, "20新高", {"1101", "1216", "0050"}},  // 1101 ties an earlier high
        {kind::new_extreme, "2新低", {"1102", "0050"}},
        {kind::volume_vs_prev, "大於2倍", {"1101"}},  // 2,001 against 1,000; 2,000 is not more
        {kind::volume_vs_prev, "小於一半", {"1216"}},
        {kind::limit_in_slot, "09:00-09:30漲停板", {}},  // limit-up reached only at 10:05
        {kind::limit_in_slot, "10:00-10:30漲停板", {"1216"}},
        {kind::ticks_short, "1漲停板", {"1101"}},  // 53.50 limit, one tick 53.40
        {kind::ticks_short, "0漲停板", {"1216"}},
        {kind::ticks_short, "1跌停板", {"1102"}},  // 186 limit, one tick 186.50
        {kind::gap, "向上", {"1216"}},
        {kind::course, "皆在平盤(含)之上", {"1101", "1216"}},
        {kind::course, "收在平盤", {"0050"}},  // judged on its bar of the day before
        {kind::course, "其他", {}},
        {kind::candle, "純陽線", {"1216"}},
        {kind::candle, "陰棒", {"1102", "0050"}},
    };
    for (const Case& c : cases) EXPECT_EQ(codes(day(c.k, c.value)), c.want) << c.k << " " << c.value;
}

TEST_F(SolverSearchTest, LimitPricesFollowTheBandOfTheirDay) {
    // A previous close of 50 under the 10 % band: limit-up 55, one tick 54.90.
    folder.add_alldata("1101", {{"A70626", 54, 54.9, 53, 54, 100, 4}});
    EXPECT_EQ(codes(day(kind::ticks_short, "1漲停板", "A70626")), Codes{"1101"});
}

TEST(SolverShapes, EachShapeBesideItsNearMiss) {
    struct Case {
        const char* shape;
        DayBar yes, no;
    };
    const Case cases[] = {
        {"純陽線", {10, 11, 10, 11}, {10, 11.1, 10, 11}},     {"純陰線", {11, 11, 10, 10}, {11, 11, 9.9, 10}},
        {"十字線", {10, 11, 9, 10}, {10, 10, 9, 10}},         {"T字線", {10, 10, 9, 10}, {10, 10.1, 9, 10}},
        {"倒T字線", {10, 11, 10, 10}, {10, 11, 9.9, 10}},     {"陽棒", {10, 12, 9, 11}, {10, 12, 9, 10}},
        {"陽棒無上引線", {10, 11, 9, 11}, {10, 11, 10, 11}},  {"陽棒無下引線", {10, 12, 10, 11}, {10, 11, 10, 11}},
        {"陰棒", {11, 12, 9, 10}, {10, 12, 9, 10}},           {"陰棒無上引線", {11, 11, 9, 10}, {11, 11, 10, 10}},
        {"陰棒無下引線", {11, 12, 10, 10}, {11, 11, 10, 10}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(candle_shape_holds(c.shape, c.yes)) << c.shape;
        EXPECT_FALSE(candle_shape_holds(c.shape, c.no)) << c.shape;
    }
    EXPECT_FALSE(candle_shape_holds("方塊", {10, 11, 9, 10}));
    EXPECT_FALSE(candle_shape_holds("陽棒", {10, std::nullopt, 9, 11})) << "an empty column fails";
}

TEST_F(SolverSearchTest, ResultRowsCarryEveryNoteInOrderAndTheWorkFilesFollowTheConditions) {
    SolverConditions c;
    c.co_fact = {{kind::listing, "", "上市", ""}, {kind::capital, "", "約35", ""}};
    c.day_fact = {{kind::close, kDay, "約50", ""}, {kind::institution, kDay, "投信賣超=300", ""}};
    const auto rows = search(c);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].stock(), "1101 台水泥");
    EXPECT_EQ(rows[0].text(), "1101 台水泥　 資本額=35.0億　收盤價=53.00元　投信買賣-300張　");
    EXPECT_EQ(read_values(files.yellow), Codes{"1101"});
    EXPECT_EQ(read_values(files.mech), (Codes{"1101", "資本額=35.0億", "1102", "資本額=38.0億", "1101",
                                              "收盤價=53.00元", "1101", "投信買賣-300張"}));

    // A four-character name has no full-width blank; a repeated search gives the same.
    SolverConditions margin = day(kind::margin_change, "增加=500");
    for (int run = 0; run < 2; ++run) {
        const auto r = search(margin);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].text(), "1102 亞洲水泥 融資增減500張　");
    }
}

TEST_F(SolverSearchTest, ACandleSequenceTestsEachDayOnItsNewestBar) {
    SolverConditions c;
    c.seq_fact = {{kind::day1, kDayBefore, "陽棒", ""}, {kind::day1 + 1, kDay, "陰棒", ""}};
    // 0050 did not trade on the second day: its black bar of the first day fails Day 1.
    EXPECT_EQ(codes(c), Codes{"1102"});
    EXPECT_EQ(read_values(files.yellow), Codes{"1102"});
}

TEST_F(SolverSearchTest, AConditionNoStockMeetsEndsTheSearchWithoutResult) {
    SolverConditions c;
    c.co_fact = {{kind::listing, "", "上櫃", ""}, {kind::sector, "", "水泥類", ""}};
    c.day_fact = {{kind::open, kDay, "=50.5", ""}};
    EXPECT_TRUE(search(c).empty());
    EXPECT_EQ(read_values(files.yellow), Codes{"1216"}) << "the survivors of the last condition that left any";
}

TEST_F(SolverSearchTest, MoreThanFifteenHundredSurvivorsAreAllKept) {
    std::vector<db::Params> names;
    for (int i = 0; i < 1600; ++i) names.push_back({std::to_string(3000 + i), "測試", 1});
    folder.insert_rows(db::Database::comb, "stkname", {"stk_no", "stk_name", "market"}, names);
    const auto rows = search(company(kind::listing, "上市"));
    ASSERT_EQ(rows.size(), 1603u);
    EXPECT_EQ(rows.back().code, "4599");
    EXPECT_EQ(read_values(files.yellow).size(), 1603u);
}

}  // namespace
}  // namespace screens::solver
