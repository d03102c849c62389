// The group ranking (which groups each list takes for the kinds and the
// member threshold, in which order) and a group's member quotes (which
// members are listed, the limit colours, the change and percent texts).

#include <gtest/gtest.h>

#include "reports/broker/broker_lists.h"
#include "reports/broker/group_ranking.h"
#include "reports/frame/report_rows.h"
#include "support/data_folder.h"

namespace reports::broker {
namespace {

using test::texts;
using Texts = std::vector<std::string>;
constexpr const char* kOldDay = "941227";  // under the 7 % band
constexpr const char* kNewDay = "B31220";  // under the 10 % band

std::vector<std::string> column(const std::vector<ReportRow>& rows, std::size_t c) {
    std::vector<std::string> out;
    for (const ReportRow& r : rows) out.push_back(r[c].text);
    return out;
}

TEST(GroupRanking, KindsThresholdAndSides) {
    test_support::DataFolder folder;
    struct G {
        const char* name;
        const char* kind;
        double ttl, avg;
    };
    for (const G& g :
         {G{" 記憶體 ", "C", 1, 2.5}, G{"台塑集團", "G", 2, 1.25}, G{"水泥類", "S", 11, 0.5}, G{"鋼鐵類", "S", 10, -3},
          G{"太陽能", "C", 5, -1.234}, G{"面板", "C", 0, 4}, G{"平盤", "C", 20, 0}}) {
        folder.insert(db::Database::user, "cept_arg",
                      {{"stk_date", kNewDay},
                       {"cept_name", g.name},
                       {"kind", g.kind},
                       {"ttl", g.ttl},
                       {"up", 3.0},
                       {"even", 1.0},
                       {"down", 2.0},
                       {"g_avg", g.avg}});
    }
    folder.insert(db::Database::user, "cept_arg",
                  {{"stk_date", "B31219"}, {"cept_name", "昨日"}, {"kind", "C"}, {"ttl", 9.0}, {"g_avg", 9.0}});
    auto c = folder.open(db::Database::user);
    auto names = [&c](GroupQuery q, bool rising) { return column(group_rank_rows(c, q, rising), 1); };

    const auto rising = group_rank_rows(c, {kNewDay, {true, true, true}, 0}, true);
    EXPECT_EQ(texts(rising[0]), (Texts{"1", "記憶體", "1", "3", "1", "2", "2.50%"}));
    EXPECT_EQ(column(rising, 0), (Texts{"1", "2", "3"}));
    EXPECT_EQ(column(rising, 1), (Texts{"記憶體", "台塑集團", "水泥類"}));                   // "面板" has no member
    EXPECT_EQ(names({kNewDay, {true, true, true}, 0}, false), (Texts{"鋼鐵類", "太陽能"}));  // largest fall first
    EXPECT_EQ(group_rank_rows(c, {kNewDay, {true, true, true}, 0}, false)[1][6].text, "-1.23%");
    EXPECT_EQ(names({kNewDay, {true, true, true}, 1}, true), (Texts{"台塑集團", "水泥類"}));
    EXPECT_EQ(names({kNewDay, {true, true, true}, 10}, true), (Texts{"水泥類"}));
    EXPECT_EQ(names({kNewDay, {true, true, true}, 10}, false), Texts{});  // ten members is not above 10
    EXPECT_EQ(names({kNewDay, {false, true, true}, 0}, true), (Texts{"台塑集團", "水泥類"}));
    EXPECT_EQ(names({kNewDay, {false, false, true}, 0}, false), (Texts{"鋼鐵類"}));
    EXPECT_TRUE(group_rank_rows(c, {kNewDay, {false, false, false}, 0}, true).empty());
    const auto cells = group_rank_rows(c, {kNewDay, {true, true, true}, 0}, true)[0];
    EXPECT_EQ(cells[0].fore, colour::navy);
    EXPECT_EQ(cells[3].fore, colour::red);
    EXPECT_EQ(cells[5].fore, colour::green);
    EXPECT_EQ(cells[6].fore, rgb(0, 128, 128));
}

TEST(GroupRanking, SectorRanges) {
    EXPECT_EQ(sector_range("水泥類")->above, "1100");
    EXPECT_EQ(sector_range("水泥類")->up_to, "1199");
    EXPECT_EQ(sector_range("電子類")->above, "2300");
    EXPECT_EQ(sector_range("電子類")->up_to, "2499");
    EXPECT_EQ(sector_range("百貨類")->up_to, "2999");
    EXPECT_FALSE(sector_range("油電燃氣類"));  // not in the table: a concept or business group
    EXPECT_FALSE(sector_range("記憶體"));
}

class MemberQuotesTest : public ::testing::Test {
protected:
    void member(const char* code, const char* name, test_support::day_bar bar) {
        if (name) folder.add_stock(code, name);
        folder.add_day_bars(code, {bar});
    }
    std::vector<ReportRow> quotes(const std::string& group, const std::string& display) {
        auto c = folder.open(db::Database::user);
        return member_quote_rows(c, group, display);
    }
    test_support::DataFolder folder;
};

TEST_F(MemberQuotesTest, SectorMembersAndWhoIsLeftOut) {
    // 電子類: codes above 2300 up to 2499; 2300 itself is outside.
    member("2300", "界外", {kOldDay, 10, 10, 10, 10, 100, 0});
    member("2301", "光寶", {kOldDay, 100, 107, 93, 103, 5000, 3});  // high at the limit up, low at the limit down
    member("2302", "無前", {kOldDay, 5, 5, 5, 5, 10, 5});           // no previous close
    member("2303", "聯電", {kOldDay, 50, 50, 50, 53.5, 800, 3.5});  // exactly 7 %: listed
    member("2304", "太多", {kOldDay, 50, 50, 50, 54, 800, 4});      // above 7 %
    member("2305", "停牌", {"941226", 20, 20, 20, 20, 10, 0});      // no row for the day
    member("2306", "零價", {kOldDay, 0, 0, 0, 0, 0, 0});
    member("2499", "東貿", {kOldDay, 12.3, 12.3, 12.3, 12.3, 1, 0});  // unchanged, last of the range
    folder.add_stock("2400", "無表");                                 // no day table: passed over
    folder.add_stock("23011", "五碼");

    const auto rows = quotes("電子類", kOldDay);
    EXPECT_EQ(column(rows, 0), (Texts{"2301\u3000光寶", "2303\u3000聯電", "2499\u3000東貿"}));
    EXPECT_EQ(texts(rows[0]), (Texts{"2301\u3000光寶", "100", "107", "93", "103", "5000", "△ 3.00", "3.00%"}));
    EXPECT_EQ(rows[0][0].fore, colour::navy);
    EXPECT_EQ(rows[0][1].fore, colour::navy);  // the open equals the previous close
    EXPECT_EQ(rows[0][2].fore, colour::white);
    EXPECT_EQ(rows[0][2].back, colour::red);
    EXPECT_EQ(rows[0][3].back, colour::green);
    EXPECT_EQ(rows[0][4].fore, colour::red);
    EXPECT_EQ(rows[0][5].fore, colour::black);
    EXPECT_EQ(rows[0][6].fore, colour::red);
    EXPECT_EQ(rows[1][4].back, colour::red);  // closed at the limit up
    EXPECT_EQ(texts(rows[2]), (Texts{"2499\u3000東貿", "12.3", "12.3", "12.3", "12.3", "1", "0.00", "0.00%"}));
    EXPECT_EQ(rows[2][6].fore, colour::navy);
}

TEST_F(MemberQuotesTest, ConceptMembersTheNewBandAndTheCutPercent) {
    for (const char* code : {"1101", "1102", "1103", "1104", "9999"})
        folder.insert(db::Database::user, "concept", {{"cept_name", "水泥概念"}, {"stk_no", code}});
    member("1101", "台泥", {kNewDay, 100, 100, 98.769, 98.769, 10, -1.231});            // -1.231 % shows -1.24 %
    member("1102", nullptr, {kNewDay, 101.239, 101.239, 101.239, 101.239, 10, 1.239});  // no stkname row
    member("1103", "漲九", {kNewDay, 10, 10.9, 10, 10.9, 10, 0.9});                     // 9 %: inside the 10 % band
    member("1104", "低價", {kNewDay, 0.4, 0.4, 0.4, 0.4, 10, 0});  // a close below 0.5: limits 1 and 0

    const auto rows = quotes("水泥概念", "1131220");
    EXPECT_EQ(column(rows, 0), (Texts{"1101\u3000台泥", "1102\u3000", "1103\u3000漲九", "1104\u3000低價"}));
    EXPECT_EQ(rows[0][6].text, "▽ 1.23");
    EXPECT_EQ(rows[0][7].text, "-1.24%");
    EXPECT_EQ(rows[0][7].fore, colour::green);
    EXPECT_EQ(rows[1][7].text, "1.23%");
    EXPECT_EQ(rows[2][7].text, "9.00%");
    EXPECT_EQ(rows[3][4].fore, colour::navy);  // 0.4 is neither 1 nor 0
    EXPECT_TRUE(quotes("無此族群", "1131220").empty());
}

TEST_F(MemberQuotesTest, AnEmptyFieldEndsTheListKeepingTheRowsBefore) {
    member("1101", "台泥", {kNewDay, 10, 10, 10, 10, 1, 0});
    member("1102", "亞泥", {kNewDay, 10, 10, 10, 10, 1, 0});
    member("1103", "嘉泥", {kNewDay, 10, 10, 10, 10, 1, 0});
    folder.exec(db::Database::user, "update \"1102\" set stk_o = null");
    EXPECT_EQ(column(quotes("水泥類", "1131220"), 0), (Texts{"1101\u3000台泥"}));
}

}  // namespace
}  // namespace reports::broker
