// The rankings: the nine cells of a row with their colours, the day ranking
// with its ties and markets, the range ranking through the scratch table.

#include <gtest/gtest.h>

#include "data/db/databases.h"
#include "reports/frame/report_run.h"
#include "reports/rank/ranking.h"
#include "reports/rank/rankings.h"
#include "support/data_folder.h"

namespace reports {
namespace {

using namespace palette;

std::vector<std::string> texts(const ReportRow& row) {
    std::vector<std::string> out;
    for (const ReportCell& c : row) out.push_back(c.text);
    return out;
}

TEST(RankingRow, TextsAndColoursFollowThePreviousClose) {
    // Rise of 1.5 from 20.0, fall of 0.3 from 10.0, no change.
    const ReportRow up = ranking_row(1, {"2330", "台積電", 21.5, 1.5, 21.5, 20.5, 52345, 1234567890, ""}, false);
    EXPECT_EQ(texts(up), (std::vector<std::string>{"1", "2330 台積電", "21.50", "△1.50", "7.50%", "21.50", "20.50",
                                                   "52345", "12.346"}));
    EXPECT_TRUE(up[7].bare);
    for (int c : {2, 3, 4, 5, 6}) EXPECT_EQ(up[c].fore, red) << c;
    EXPECT_EQ(up[0].fore, blue_grey);

    const ReportRow down = ranking_row(2, {"1101", "台泥", 9.7, -0.3, 10.1, 9.6, 800, 50000000, ""}, false);
    EXPECT_EQ(texts(down)[3], "▽0.30");
    EXPECT_EQ(texts(down)[4], "-3.00%");
    EXPECT_EQ(down[2].fore, green);
    EXPECT_EQ(down[5].fore, red);  // a high above the previous close
    EXPECT_EQ(down[6].fore, green);

    const ReportRow flat = ranking_row(3, {"2002", "", 10.3, 0, 10.3, 10.3, 1, 0, ""}, false);
    EXPECT_EQ(texts(flat)[1], "2002 ");  // the code and one blank without a name
    EXPECT_EQ(texts(flat)[3], "　0.00");
    EXPECT_EQ(texts(flat)[4], "0.00%");
    EXPECT_EQ(flat[2].fore, black);
}

TEST(RankingRow, LimitCodesColourTheCloseHighAndLowCells) {
    // Closed at the limit up: the close and the high white on red, the low
    // only when it is the close.
    const ReportRow at = ranking_row(1, {"2330", "x", 11, 1, 11, 11, 5, 0, "4"}, false);
    EXPECT_EQ(std::tie(at[2].fore, at[2].back), std::tie(white, red));
    EXPECT_EQ(std::tie(at[5].fore, at[5].back), std::tie(white, red));
    EXPECT_EQ(std::tie(at[6].fore, at[6].back), std::tie(white, red));
    const ReportRow low_below = ranking_row(1, {"2330", "x", 11, 1, 11, 9.5, 5, 0, "4"}, false);
    EXPECT_EQ(std::tie(low_below[6].fore, low_below[6].back), std::tie(green, white));
    const ReportRow low_at_base = ranking_row(1, {"2330", "x", 11, 1, 11, 10, 5, 0, "4"}, false);
    EXPECT_EQ(std::tie(low_at_base[6].fore, low_at_base[6].back), std::tie(black, white));
    // Closed at the limit down with the high at the close.
    const ReportRow limit_down = ranking_row(1, {"2330", "x", 9, -1, 9, 9, 5, 0, "5"}, false);
    EXPECT_EQ(std::tie(limit_down[2].fore, limit_down[2].back), std::tie(white, deep_green));
    EXPECT_EQ(std::tie(limit_down[5].fore, limit_down[5].back), std::tie(white, deep_green));
    EXPECT_EQ(std::tie(limit_down[6].fore, limit_down[6].back), std::tie(white, deep_green));
    // Over a range the high and low compare with the base alone.
    const ReportRow range = ranking_row(1, {"2330", "x", 11, 1, 12, 9, 5, 0, "4"}, true);
    EXPECT_EQ(std::tie(range[5].fore, range[5].back), std::tie(red, white));
    EXPECT_EQ(std::tie(range[6].fore, range[6].back), std::tie(green, white));
}

TEST(RankingRow, APreviousCloseOfZeroLeavesThePercentageEmpty) {
    const ReportRow row = ranking_row(1, {"6666", "新股", 25, 25, 26, 24, 100, 0, ""}, false);
    EXPECT_EQ(row[4].text, "");
    EXPECT_EQ(row[3].text, "△25.00");
}

class RankingDb : public ::testing::Test {
protected:
    // Listed 1001..1006 and OTC 2001..2003 over three days; lots grow with the code.
    void SetUp() override {
        for (int i = 1; i <= 6; ++i) folder.add_stock("100" + std::to_string(i), "上市" + std::to_string(i), 1);
        for (int i = 1; i <= 3; ++i) folder.add_stock("200" + std::to_string(i), "上櫃" + std::to_string(i), 2);
        for (const char* day : {"B31218", "B31219", "B31220"}) {
            for (int i = 1; i <= 6; ++i)
                folder.add_alldata("100" + std::to_string(i), {{day, 10, 11, 9, 10.5, 100.0 * i, 0.5}});
            for (int i = 1; i <= 3; ++i)
                folder.add_alldata("200" + std::to_string(i), {{day, 20, 21, 19, 20, 1000.0 + i, 0}});
        }
        // 1006 does not trade on the last day; 1005 ties with 1004 that day.
        folder.exec(db::Database::comb, "delete from alldata where stk_no = '1006' and stk_date = 'B31220'");
        folder.exec(db::Database::comb,
                    "update alldata set stk_qty = 400 where stk_no = '1005' and stk_date = 'B31220'");
    }
    std::vector<std::string> codes(const std::vector<ReportRow>& rows) {
        std::vector<std::string> out;
        for (const ReportRow& r : rows) out.push_back(r[1].text.substr(0, 4));
        return out;
    }
    test_support::DataFolder folder;
};

TEST_F(RankingDb, DayRankingKeepsTiesAtTheBoundaryAndFiltersTheMarket) {
    auto c = db::open_db(db::Database::comb);
    const RepQuery q{"B31220", false, "B31220", 2, both_markets};
    // 1004 and 1005 tie at 400 lots: a count of 1 or 2 gives both.
    EXPECT_EQ(codes(ranking_list(c, q, {1, market_code::listed}, RankBy::lots)),
              (std::vector<std::string>{"1004", "1005"}));
    EXPECT_EQ(codes(ranking_list(c, {"B31220", false, "", 1, both_markets}, {1, market_code::listed}, RankBy::lots)),
              (std::vector<std::string>{"1004", "1005"}));
    EXPECT_EQ(codes(ranking_list(c, {"B31220", false, "", 3, both_markets}, {2, market_code::otc}, RankBy::lots)),
              (std::vector<std::string>{"2003", "2002", "2001"}));
    const auto all = ranking_list(c, {"B31220", false, "", 1500, merged}, {1, market_code::any}, RankBy::lots);
    EXPECT_EQ(all.size(), 8u);
    EXPECT_EQ(all.front()[0].text, "1");
    EXPECT_TRUE(ranking_list(c, {"B31221", false, "", 25, merged}, {1, market_code::any}, RankBy::lots).empty());
}

TEST_F(RankingDb, RangeRankingSumsThroughTempAndDropsStocksWithoutAnEndDayRow) {
    auto c = db::open_db(db::Database::comb);
    const RepQuery q{"B31218", true, "B31220", 3, both_markets};
    const auto rows = ranking_list(c, q, {1, market_code::listed}, RankBy::lots);
    // 1006 (1,200 lots over two days) ties for second but has no end-day row.
    EXPECT_EQ(codes(rows), (std::vector<std::string>{"1005", "1004"}));
    EXPECT_EQ(rows[0][0].text, "1");
    EXPECT_EQ(rows[1][0].text, "2");
    EXPECT_EQ(rows[0][7].text, "1400");   // 500 + 500 + 400
    EXPECT_EQ(rows[0][3].text, "△1.50");  // three changes of 0.5
    EXPECT_EQ(*c.scalar("select count(*) from temp"), db::Value(6));
    EXPECT_EQ(*c.scalar("select key2 from temp where key1 = '1006'"), db::Value("0"));
}

TEST_F(RankingDb, TurnoverRanksByTheValueTradedOnADayAndOverARange) {
    // The value traded runs against the lots: 1001 traded the most money.
    folder.exec(db::Database::comb, "update alldata set stk_amt = 1234567890 / cast(substr(stk_no, 4, 1) as real)");
    auto c = db::open_db(db::Database::comb);
    const auto day = run_report(kTurnoverRanking, {"B31220", false, "B31220", 2, both_markets}, c);
    EXPECT_EQ(codes(day.list1), (std::vector<std::string>{"1001", "1002"}));
    EXPECT_EQ(day.list1[0][8].text, "12.346");
    EXPECT_EQ(day.list1[0][7].text, "100");  // its lots, not its rank's figure
    EXPECT_EQ(codes(day.list2), (std::vector<std::string>{"2001", "2002"}));
    // Over the range 1006 ranks first but has no end-day row: it drops out
    // and the list is one row short.
    folder.exec(db::Database::comb, "update alldata set stk_amt = 9e9 where stk_no = '1006'");
    const auto range =
        ranking_list(c, {"B31218", true, "B31220", 2, both_markets}, {1, market_code::listed}, RankBy::value);
    ASSERT_EQ(codes(range), (std::vector<std::string>{"1001"}));
    EXPECT_EQ(range[0][0].text, "1");
    EXPECT_EQ(range[0][8].text, "37.037");  // three days of 12.346
}

TEST_F(RankingDb, MarketOptionChoosesTheListsAndThePagesFollowTheCount) {
    auto c = db::open_db(db::Database::comb);
    struct Case {
        int market;
        bool single;
        std::string first1;
        std::size_t list2;
        int pages;
    };
    const Case cases[] = {{both_markets, false, "1004", 3, 4},
                          {listed_only, true, "1004", 0, 2},
                          {otc_only, true, "2003", 0, 2},
                          {merged, true, "2003", 0, 2}};
    for (const Case& k : cases) {
        const ReportLists l = run_report(kVolumeRanking, {"B31220", false, "B31220", 100, k.market}, c);
        EXPECT_EQ(l.single_list, k.single) << k.market;
        EXPECT_EQ(l.list1.front()[1].text.substr(0, 4), k.first1) << k.market;
        EXPECT_EQ(l.list2.size(), k.list2) << k.market;
        EXPECT_EQ(l.rows, 100);
        EXPECT_EQ(l.pages, k.pages) << k.market;
    }
}

}  // namespace
}  // namespace reports
