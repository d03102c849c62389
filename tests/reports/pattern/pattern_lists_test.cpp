// The pattern lists over a small market: the cells of a list row, which
// marks and volumes each list takes, and the rows left out because they
// cannot be formed.

#include <gtest/gtest.h>

#include "reports/frame/report_rows.h"
#include "reports/pattern/pattern_lists.h"
#include "reports/price_volume/signal_list_fixture.h"

namespace reports {
namespace {

using test::codes;
using Texts = std::vector<std::string>;

constexpr const char* kDay = "B30304";

class PatternListTest : public test::SignalListFixture {
protected:
    PatternListTest() : SignalListFixture(kDay) {}
};

TEST_F(PatternListTest, ARowShowsNumberStockCloseChangeVolumeAndRemarkInTheirColours) {
    using namespace palette;
    struct Case {
        const char* code;
        const char* name;  // nullptr: no stkname row
        double close, diff, lots;
        const char* ud;
        Texts texts;
        Rgb close_fore, close_back, change_fore;
    };
    const Case cases[] = {
        {"1101",
         " 台泥 ",
         20.5,
         0.5,
         1234.5,
         "",
         {"1", "1101 台泥", "20.50", "△0.50", "1234", "　　創新高"},
         red,
         white,
         red},
        {"1102", nullptr, 11, 1, 1235.5, "4", {"2", "1102 ", "11.00", "△1.00", "1236", "　　創新高"}, white, red, red},
        {"1103",
         "亞泥",
         9,
         -1,
         10,
         "5",
         {"3", "1103 亞泥", "9.00", "▽1.00", "10", "　　創新高"},
         white,
         deep_green,
         green},
        {"1104", nullptr, 30, 0, 0, "4", {"4", "1104 ", "30.00", "　0.00", "0", "　　創新高"}, black, red, black},
        {"2330",
         "台積電",
         1005,
         -15,
         20000,
         "",
         {"5", "2330 台積電", "1005.00", "▽15.00", "20000", "　　創新高"},
         green,
         white,
         green},
    };
    // Added out of order: the list goes by code as text.
    for (auto it = std::rbegin(cases); it != std::rend(cases); ++it) {
        if (it->name) name(it->code, it->name);
        quote(it->code, it->close, it->diff, it->lots, it->ud);
        mark(it->code, {{"brk_mark", "H"}});
    }
    const auto rows = list(kNewHighLowSignals, 1);
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Case& c = cases[i];
        const ReportRow& r = rows[i];
        EXPECT_EQ(test::texts(r), c.texts) << c.code;
        EXPECT_EQ(r[2].fore, c.close_fore) << c.code;
        EXPECT_EQ(r[2].back, c.close_back) << c.code;
        EXPECT_EQ(r[3].fore, c.change_fore) << c.code;
        for (int k : {0, 1, 3, 4, 5}) EXPECT_EQ(r[static_cast<std::size_t>(k)].back, white) << c.code << " " << k;
        for (int k : {0, 1, 4}) EXPECT_EQ(r[static_cast<std::size_t>(k)].fore, blue_grey) << c.code << " " << k;
        EXPECT_EQ(r[5].fore, red) << c.code;
        EXPECT_TRUE(r[4].bare) << c.code;
    }
}

TEST_F(PatternListTest, EachReportListsItsOwnMarkValuesAndNoOthers) {
    struct Case {
        const SignalReport* report;
        const char* column;
        const char* first;
        const char* second;
        Texts remarks;
        Rgb second_fore;
    };
    const Case cases[] = {
        {&kNewHighLowSignals, "brk_mark", "H", "L", {"　　創新高", "　　破底"}, palette::green},
        {&kGapSignals, "jump_mark", "U", "D", {" 跳空向上", " 跳空向下"}, palette::green},
        {&kPressureSupportSignals, "pres_mark", "T", "B", {"　　上有壓", "　　下有撐"}, palette::red},
        {&kOpeningSignals, "opn", "U", "D", {"　開盤強勢", "　開盤弱勢"}, palette::green},
        {&kClosingPushSignals, "tail", "U", "D", {"　　拉尾盤", "　　殺尾盤"}, palette::green},
        {&kBreakoutSignals, "brk_flat", "U", "D", {" 突破向上", " 突破向下"}, palette::green},
    };
    // 4001 and 4002 carry the two letters; the others carry none of them.
    const std::vector<std::pair<const char*, db::Value>> stocks{{"4002", "?"},         {"4001", "?"}, {"4003", ""},
                                                                {"4004", db::Value{}}, {"4005", "u"}, {"4006", "X"}};
    for (const auto& s : stocks) quote(s.first, 10.0, 0.1, 1000.0);
    for (const Case& c : cases) {
        folder.exec(db::Database::comb, "delete from wisescan");
        for (const auto& [code, value] : stocks) {
            db::Value v = value;
            if (std::string(code) == "4001") v = c.second;
            if (std::string(code) == "4002") v = c.first;
            mark(code, {{c.column, v}, {"ma10", 800.0}});
        }
        const auto first = list(*c.report, 1), second = list(*c.report, 2);
        EXPECT_EQ(codes(first), Texts{"4002"}) << c.column;
        EXPECT_EQ(codes(second), Texts{"4001"}) << c.column;
        ASSERT_FALSE(first.empty() || second.empty()) << c.column;
        EXPECT_EQ(first[0].back().text, c.remarks[0]) << c.column;
        EXPECT_EQ(first[0].back().fore, palette::red) << c.column;
        EXPECT_EQ(second[0].back().text, c.remarks[1]) << c.column;
        EXPECT_EQ(second[0].back().fore, c.second_fore) << c.column;
        EXPECT_EQ(second[0][0].text, "1") << c.column;
    }
}

TEST_F(PatternListTest, VolumeBoundsHoldOnlyWhereTheListHasOne) {
    struct Case {
        const SignalReport* report;
        const char* column;
        const char* letter;
        int list;
        double lots;
        bool listed;
    };
    const Case cases[] = {
        {&kGapSignals, "jump_mark", "U", 1, 0, true},
        {&kGapSignals, "jump_mark", "D", 2, 300, false},
        {&kGapSignals, "jump_mark", "D", 2, 301, true},
        {&kPressureSupportSignals, "pres_mark", "T", 1, 499, false},
        {&kPressureSupportSignals, "pres_mark", "T", 1, 500, true},
        {&kPressureSupportSignals, "pres_mark", "B", 2, 499.9, false},
        {&kPressureSupportSignals, "pres_mark", "B", 2, 500, true},
        {&kClosingPushSignals, "tail", "U", 1, 0, true},
        {&kClosingPushSignals, "tail", "D", 2, 0, false},
        {&kClosingPushSignals, "tail", "D", 2, 1, true},
        {&kNewHighLowSignals, "brk_mark", "L", 2, 0, true},
        {&kOpeningSignals, "opn", "D", 2, 0, true},
        {&kBreakoutSignals, "brk_flat", "D", 2, 0, true},
    };
    for (const Case& c : cases) {
        folder.exec(db::Database::comb, "delete from wisescan");
        folder.exec(db::Database::comb, "delete from alldata");
        quote("5001", 10.0, 0.1, c.lots);
        mark("5001", {{c.column, c.letter}, {"ma10", 10.0}});
        EXPECT_EQ(list(*c.report, c.list).size(), c.listed ? 1u : 0u) << c.column << " " << c.letter << " " << c.lots;
    }
}

TEST_F(PatternListTest, RowsThatCannotBeFormedAreLeftOutAndTheRestNumberedOn) {
    struct Stock {
        const char* code;
        bool quoted;  // false: no alldata row of the day
        db::Value close, diff, lots, ma10;
    };
    const db::Value null;
    for (const Stock& s : {Stock{"6001", true, 10.0, 0.1, 100.0, 1234.5}, Stock{"6002", false, 10.0, 0.1, 100.0, 1.0},
                           Stock{"6003", true, null, 0.1, 100.0, 1.0}, Stock{"6004", true, 10.0, null, 100.0, 1.0},
                           Stock{"6005", true, 10.0, 0.1, null, 1.0}, Stock{"6006", true, 10.0, 0.1, 100.0, null},
                           Stock{"6007", true, 10.0, -0.1, 100.0, 1235.5}}) {
        if (s.quoted) quote(s.code, s.close, s.diff, s.lots);
        mark(s.code, {{"brk_flat", "U"}, {"ma10", s.ma10}});
    }
    name("6001", "甲");

    const auto rows = list(kBreakoutSignals, 1);
    EXPECT_EQ(codes(rows), (Texts{"6001", "6007"}));
    EXPECT_EQ(test::texts(rows[1]), (Texts{"2", "6007 ", "10.00", "▽0.10", "100", "1236", " 突破向上"}));
    EXPECT_EQ(rows[0][5].text, "1234");
    EXPECT_EQ(rows[0][5].fore, palette::blue_grey);
    EXPECT_TRUE(rows[0][5].bare);

    // A list without the ten-day average leaves out the same incomplete
    // rows, and keeps the one without ma10.
    folder.exec(db::Database::comb, "update wisescan set brk_mark = 'H'");
    EXPECT_EQ(codes(list(kNewHighLowSignals, 1)), (Texts{"6001", "6006", "6007"}));
}

}  // namespace
}  // namespace reports
