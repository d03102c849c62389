// The compound screen's items as one query over a small wisescan/alldata
// fixture: each item beside its negation and its near miss, the threshold
// readings, nulls, and the condition-list lines.

#include <gtest/gtest.h>

#include "data/db/databases.h"
#include "reports/compound/screen_items.h"
#include "support/data_folder.h"

namespace reports::compound {
namespace {

struct Tick {
    int item;
    bool negated = false;
    const char* limit = nullptr;   // default when null
    const char* period = nullptr;  // "20日" when null
};

ItemInputs inputs(std::initializer_list<Tick> ticks) {
    ItemInputs in;
    for (int n = 0; n < kItems; ++n) in[n].limit = item(n).deflt;
    in[kSwingUp].period = in[kSwingDown].period = "20日";
    for (const Tick& t : ticks) {
        in[t.item].ticked = true;
        in[t.item].negated = t.negated;
        if (t.limit) in[t.item].limit = t.limit;
        if (t.period) in[t.item].period = t.period;
    }
    return in;
}

class ScreenQueryTest : public ::testing::Test {
protected:
    ScreenQueryTest() {
        folder.add_stock("1101", "台泥");
        folder.add_stock("2330", "台積電");
        const std::vector<std::string> cols = {"stk_no",       "stk_date", "k",          "mao_self_arg",
                                               "mon_self_arg", "bs_rate",  "seg20_rate", "seg5_rate",
                                               "in_out_qty",   "ma10",     "f_chip",     "tsch_rate"};
        folder.insert_rows(db::Database::comb, "wisescan", cols,
                           {{"1101", "A70625", 90, -1, 2, -2, 12, 4, 300, 600, "1", 0.5},
                            {"2330", "A70625", 80, 2, -2, 2, 8, 6, 200, 600, "2", 0.49},
                            {"2603", "A70625", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr},
                            {"9999", "A70624", 99, 1, 1, 5, 50, 50, 900, 600, "1", 1}});
        folder.add_alldata("1101", {{"A70625", 0, 0, 0, 30, 100, 0, {{"stk_ud", "4"}}}});
        folder.add_alldata("2330", {{"A70625", 0, 0, 0, 500, 100, 0, {{"stk_ud", "1"}}}});
    }

    std::vector<std::string> hits(const ItemInputs& in, const std::string& date = "A70625") {
        const ScreenQuery q = screen_query(date, in);
        auto c = db::open_db(db::Database::comb);
        auto r = c.query(q.sql, q.params);
        std::vector<std::string> out;
        while (r.next()) out.push_back(r.is_null(1) ? r.text(0) : r.text(0) + " " + r.text(1));
        return out;
    }

    test_support::DataFolder folder;
};

using Hits = std::vector<std::string>;

TEST_F(ScreenQueryTest, EachItemBesideItsNegationAndNullsMeetNeither) {
    struct Case {
        const char* name;
        ItemInputs in;
        Hits expected;
    };
    const Case cases[] = {
        {"no item: every row of the date, by code", inputs({}), {"1101 台泥", "2330 台積電", "2603"}},
        {"k >= 85", inputs({{0}}), {"1101 台泥"}},
        {"not k >= 85: the null k is no hit", inputs({{0, true}}), {"2330 台積電"}},
        {"swing over 20 days >= 10", inputs({{34}}), {"1101 台泥"}},
        {"item 35 compares with its own box", inputs({{34}, {35, false, "5", "5日"}}), {"1101 台泥"}},
        {"a period outside the list counts as 5", inputs({{35, false, "5", "7日"}}), {"1101 台泥"}},
        {"gross-margin rank: negative is no high", inputs({{53}}), {"2330 台積電"}},
        {"revenue low: 2.5 rounds to 2", inputs({{50, false, "2.5"}}), {"2330 台積電"}},
        {"revenue low: 1 misses -2", inputs({{50, false, "1"}}), {}},
        {"inner/outer 200 %: bs_rate <= -2", inputs({{79}}), {"1101 台泥"}},
        {"outer/inner 200 %: bs_rate >= 2", inputs({{80}}), {"2330 台積電"}},
        {"short/margin 50 %: 0.5 passes, 0.49 not", inputs({{59}}), {"1101 台泥"}},
        {"in/out volume at half of ma10", inputs({{115}}), {"1101 台泥"}},
        {"not foreign long chips: only a known other value", inputs({{86, true}}), {"2330 台積電"}},
        {"limit up from alldata", inputs({{45}}), {"1101 台泥"}},
        {"not limit up: no alldata row is no hit", inputs({{45, true}}), {"2330 台積電"}},
        {"ticked items are ANDed", inputs({{0}, {86}, {45}}), {"1101 台泥"}},
    };
    for (const Case& c : cases) EXPECT_EQ(hits(c.in), c.expected) << c.name;
    EXPECT_EQ(hits(inputs({}), "A70626"), Hits{}) << "another date";
}

TEST(ScreenItems, BadThresholdsOfTickedItemsOnlyAndPeriods) {
    ItemInputs in = inputs({{14, false, "12a"}});
    in[0].limit = "x";  // unticked: not looked at
    EXPECT_EQ(first_bad_limit(in), 14);
    in[14].limit = "";
    EXPECT_EQ(first_bad_limit(in), 14) << "an empty box is no number";
    in[14].limit = " 9.5 ";
    EXPECT_EQ(first_bad_limit(in), std::nullopt);

    for (auto [text, period] : {std::pair{"5日", 5}, {"20日", 20}, {"60日", 60}, {"30日", 5}, {"", 5}})
        EXPECT_EQ(swing_period(text), period) << text;

    int boxes = 0;
    for (int n = 0; n < kItems; ++n) boxes += has_limit(n);
    EXPECT_EQ(boxes, kLimitBoxes);
}

TEST(ScreenItems, ConditionLines) {
    const ItemInputs in = inputs({{0}, {35, true, "10"}, {8}, {115}});
    EXPECT_EQ(condition_line(0, in[0]), "　　KD高檔交叉 >= 85 ");
    EXPECT_EQ(condition_line(35, in[35]), "非　波段 20日<=10%");
    EXPECT_EQ(condition_line(8, in[8]), "　　週KD交叉");
    EXPECT_EQ(condition_line(115, in[115]), "　　進出貨量 >= 0.5 10日均量");
}

}  // namespace
}  // namespace reports::compound
