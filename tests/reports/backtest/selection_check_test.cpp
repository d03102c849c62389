// The back-test without windows: reading the hand-over records, one stock's
// 20-day window with its edges, the tally and the workbook's cell map.

#include <gtest/gtest.h>

#include "reports/backtest/selection_check.h"
#include "reports/backtest/f_check_after.h"

namespace reports::backtest {
namespace {

TEST(CheckRecords, DatesOfSixAndSevenCharactersAndTheListLines) {
    struct Case {
        const char* record;
        const char* date;
        const char* stock;
        const char* line;  // after 接收
    };
    const Case cases[] = {
        {"941227 1101 台泥", "941227", "1101 台泥", "[941227]  1101 台泥"},
        {"1070625 2330 台積電", "1070625", "2330 台積電", "[1070625]  2330 台積電"},
        {"A70625 2330 台積電", "A70625", "2330 台積電", "[1070625]  2330 台積電"},
        {"1400105 2330 台積電股份有限公司", "1400105", "2330 台積電股份", "[1400105]  2330 台積電股份"},
    };
    for (const Case& c : cases) {
        const Entry e = check_record_entry(c.record);
        EXPECT_EQ(e.date, c.date) << c.record;
        EXPECT_EQ(e.stock, c.stock) << c.record;
        EXPECT_EQ(entry_list_line(e, true), c.line) << c.record;
    }
    EXPECT_EQ(entry_list_line(check_record_entry("A70625 2330 台積電"), false), "[A70625]  2330 台積電");
    EXPECT_EQ(entry_list_line({"", "2330 台積電"}, true), "[ 自選股  ]  2330 台積電");
}

TEST(CheckRecords, OnlyFourDigitCodesNameATableAndDatesBecomeKeysPastRocYear140) {
    EXPECT_EQ(entry_code({"", "2330 台積電"}), "2330");
    for (const char* stock : {"../2330", "233", "ABCD x", "23 0", ""})
        EXPECT_EQ(entry_code({"", stock}), std::nullopt) << stock;

    EXPECT_EQ(entry_query_date({"1070625", "2330"}, "A99999"), "A70625");
    EXPECT_EQ(entry_query_date({"1400105", "2330"}, "A99999"), "E00105");
    EXPECT_EQ(entry_query_date({"A70625", "2330"}, "A99999"), "A70625");
    EXPECT_EQ(entry_query_date({"941227", "2330"}, "A99999"), "941227");
    EXPECT_EQ(entry_query_date({"", "2330"}, "A70625"), "A70625");
}

std::vector<DayClose> closes(const std::vector<float>& values, const char* first = "A70601") {
    std::vector<DayClose> rows;
    int day = std::stoi(std::string(first).substr(4));
    for (float v : values)
        rows.push_back({std::string(first).substr(0, 4) + (day < 10 ? "0" : "") + std::to_string(day++), v});
    return rows;
}

TEST(TestStock, TwentyDaysWithAnEqualCloseAZeroCloseAndBothBandEdges) {
    // Day 0 base 100; day 1 101; day 2 93 (7 % below); day 3 equal; day 5 a
    // close of 0; day 10 107; day 15 114 (14 % above); day 20 95; a day 21
    // that lies outside the window.
    std::vector<float> v(22, 100);
    v[1] = 101, v[2] = 93, v[5] = 0, v[10] = 107, v[15] = 114, v[20] = 95, v[21] = 200;
    const StockResult r = test_stock(closes(v), "A70601");
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(percent_text(*r.change[0]), "1.00%");
    EXPECT_EQ(percent_text(*r.change[1]), "0.00%");
    EXPECT_EQ(r.side[1], Side::none);
    EXPECT_EQ(percent_text(*r.change[2]), "-100.00%");
    EXPECT_EQ(r.side[2], Side::down) << "a close of 0 counts as falling";
    EXPECT_EQ(percent_text(*r.change[3]), "7.00%");
    EXPECT_EQ(percent_text(*r.change[4]), "-5.00%");
    EXPECT_EQ(percent_text(r.high_pct), "14.00%");
    EXPECT_EQ(percent_text(r.low_pct), "-7.00%") << "the close of 0 is no low";
    EXPECT_EQ(r.last_close, 95) << "day 21 is not read";
    EXPECT_EQ(r.up_band, 2) << "14 % exactly is 大於14%";
    EXPECT_EQ(r.down_band, 1) << "7 % exactly is 7~14%";
}

TEST(TestStock, ShortWindowsAndAMissingBar) {
    // Seven bars after the base: days 1, 3 and 5 only; the band still counts.
    const StockResult seven = test_stock(closes({50, 51, 52, 53, 54, 55, 56, 57}), "A70601");
    EXPECT_TRUE(seven.change[2].has_value());
    EXPECT_FALSE(seven.change[3].has_value());
    EXPECT_TRUE(seven.complete);
    EXPECT_EQ(seven.last_close, 57);
    EXPECT_EQ(seven.up_band, 2);
    EXPECT_EQ(seven.down_band, 0);
    EXPECT_EQ(percent_text(seven.low_pct), "0.00%") << "the base day belongs to the window";

    // The first row is later than the query date: only the base close.
    const StockResult later = test_stock(closes({50, 51}, "A70602"), "A70601");
    EXPECT_TRUE(later.has_base);
    EXPECT_FALSE(later.matched);
    EXPECT_FALSE(later.complete);
    EXPECT_FALSE(later.change[0].has_value());

    EXPECT_FALSE(test_stock({}, "A70601").has_base);
    EXPECT_FALSE(test_stock(closes({0, 5}), "A70601").complete) << "a base close of 0";
}

TEST(Tally, SharesOverEveryEntryWithTheirColoursDecidedByTheLargerSide) {
    Tally t;
    for (float day1 : {11.f, 12.f, 13.f, 9.f}) t.add(test_stock(closes({10, day1}), "A70601"));
    EXPECT_EQ(t.count[0][0], 3);
    EXPECT_EQ(t.count[1][0], 1);
    EXPECT_EQ(percent_text(summary_share(t.count[0][0], 4)), "75.00%");
    EXPECT_EQ(percent_text(summary_share(t.count[1][0], 4)), "25.00%");
    // A fifth entry without result still divides.
    EXPECT_EQ(percent_text(summary_share(t.count[0][0], 5)), "60.00%");
    EXPECT_EQ(percent_text(-2.5), "-2.50%");
    EXPECT_EQ(percent_text(3.456), "3.46%");
}

TEST(BackTestSheet, TheSummaryStartsThreeRowsBelowTheResults) {
    const auto sheet_of = [](int rows) {
        CellTexts results(static_cast<std::size_t>(rows), std::vector<std::string>(10));
        results[0][0] = "股　票";
        results[0][9] = "20日價格";
        for (int r = 1; r < rows; ++r) results[static_cast<std::size_t>(r)][0] = "[A70625] 2330";
        CellTexts summary(3, std::vector<std::string>(9));
        summary[0][8] = "大於14%";
        summary[1][0] = "上漲家數比例";
        summary[2][0] = "下跌家數比例";
        return back_test_sheet(results, summary);
    };
    const auto find = [](const platform::Sheet& s, const std::string& text) {
        for (const auto& c : s.cells())
            if (c.text == text) return std::pair{c.row, c.col};
        return std::pair{0, 0};
    };
    struct Case {
        int grid_rows;
        int summary_row;
    };
    for (const Case c : {Case{26, 29}, Case{11, 14}, Case{1, 4}}) {
        const platform::Sheet s = sheet_of(c.grid_rows);
        EXPECT_EQ(find(s, "股　票"), (std::pair{1, 1})) << c.grid_rows;
        EXPECT_EQ(find(s, "20日價格"), (std::pair{1, 10})) << c.grid_rows;
        EXPECT_EQ(find(s, "大於14%"), (std::pair{c.summary_row, 9})) << c.grid_rows;
        EXPECT_EQ(find(s, "上漲家數比例"), (std::pair{c.summary_row + 1, 1})) << c.grid_rows;
        EXPECT_EQ(find(s, "下跌家數比例"), (std::pair{c.summary_row + 2, 1})) << c.grid_rows;
    }
}

}  // namespace
}  // namespace reports::backtest
