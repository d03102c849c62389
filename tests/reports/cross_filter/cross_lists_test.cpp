// The cross filter's operations, file kinds, saved records and stock-list
// entries.

#include <gtest/gtest.h>

#include "reports/cross_filter/cross_lists.h"

namespace reports::cross_filter {
namespace {

using Records = std::vector<std::string>;

TEST(Combine, TheFourOperationsKeepDuplicatesAndCompareTrimmedWholeTexts) {
    const Records a = {"A", "B", "A"}, b = {"A", "A", "C"};
    struct Case {
        SetOp op;
        Records main, filtered, expected;
    };
    const Case cases[] = {
        {SetOp::intersection, a, b, {"A", "A", "A", "A"}},
        {SetOp::union_of, a, b, {"A", "B", "A", "C"}},
        {SetOp::minus, a, b, {"B"}},
        {SetOp::symmetric, a, b, {"B", "C"}},
        {SetOp::intersection, {}, b, {}},
        {SetOp::minus, {}, b, {}},
        {SetOp::union_of, {}, b, b},
        {SetOp::symmetric, {}, b, b},
        // Outer blanks do not count, inner blanks and case do.
        {SetOp::intersection, {" 2330 台積電 ", "2330  台積電", "abc"}, {"2330 台積電", "ABC"}, {" 2330 台積電 "}},
        // A stock list never matches a radar result.
        {SetOp::intersection, {"2330 台積電"}, {"||2330 台積電"}, {}},
        {SetOp::minus, {"2330 台積電"}, {"||2330 台積電"}, {"2330 台積電"}},
    };
    for (const Case& c : cases) EXPECT_EQ(combine(c.main, c.filtered, c.op), c.expected) << static_cast<int>(c.op);
}

TEST(Combine, AResultStopsAtTheLimitAndSaysSo) {
    const Records many(2000, "A");
    bool cut = false;
    EXPECT_EQ(combine(many, {"A", "A"}, SetOp::intersection, 3000, &cut).size(), 3000u);
    EXPECT_TRUE(cut);
    combine(many, {"A"}, SetOp::intersection, 3000, &cut);
    EXPECT_FALSE(cut);
}

TEST(CrossFiles, KindsRadarRecordsAndWhatIsSavedAndExported) {
    EXPECT_EQ(file_kind("C:\\tovek\\a.sel"), FileKind::stock_list);
    EXPECT_EQ(file_kind("a.stk"), FileKind::stock_list);
    EXPECT_EQ(file_kind("a.txt"), FileKind::radar);
    EXPECT_EQ(file_kind("a.SEL"), FileKind::unknown) << "case counts";

    EXPECT_EQ(radar_records({"x", "||1"}), std::nullopt);
    EXPECT_EQ(radar_records({}), std::nullopt);
    EXPECT_EQ(radar_records({"txt", "[1070625]", "||[1070625] 2330 台積電", "end"}),
              (Records{"||[1070625] 2330 台積電"}));

    const std::string radar = "||[1070625] 2330 台積電股份有限公司的很長名字";
    EXPECT_EQ(display_form(radar), "[1070625] 2330 台積電股份");
    EXPECT_EQ(display_form("2330 台積電"), "2330 台積電");

    // Each record by its own kind, whatever the first one is.
    EXPECT_EQ(stock_list_entry("2330 台積電股份有限公司"), "2330 台積電股份");
    EXPECT_EQ(stock_list_entry("||[1070625] 2330 台積電"), "2330 台積電") << "a seven-digit date";
    EXPECT_EQ(stock_list_entry("||[941227] 2330 台積電股份有限公司"), "2330 台積電股份");

    EXPECT_EQ(saved_records({"||[1070625] 2330 台積電", "1101 台泥"}),
              (Records{"txt", "||[1070625] 2330 台積電", "1101 台泥"}));
    EXPECT_EQ(saved_records({"1101 台泥", "||[1070625] 2330 台積電股份有限公司"}),
              (Records{"1101 台泥", "||[1070625] 2330 台積電"}));
}

}  // namespace
}  // namespace reports::cross_filter
