#include "common/bounds.h"
#include "common/stock.h"
#include "common/strings.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace common;

TEST(Strings, TrimAndCase) {
    EXPECT_EQ(trim("  a b  "), "a b");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(trim("\ta "), "\ta");  // blanks only, as the original's Trim
    EXPECT_EQ(trim_left("  台 "), "台 ");
    EXPECT_EQ(trim_right("  台 "), "  台");
    EXPECT_EQ(to_upper_ascii("ab台Zz1"), "AB台ZZ1");
    EXPECT_EQ(to_lower_ascii("AB台zZ1"), "ab台zz1");
}

TEST(Strings, CharacterCounts) {
    struct Case {
        const char* s;
        std::size_t count;
        const char* left2;
        const char* right2;
        const char* mid_2_3;
    };
    const Case cases[] = {
        {"", 0, "", "", ""},
        {"a", 1, "a", "a", ""},
        {"台積電", 3, "台積", "積電", "積電"},
        {"2330  台積電", 9, "23", "積電", "330"},
        {"a😀bc", 4, "a😀", "bc", "😀bc"},
        {"\xff"
         "ab",
         3,
         "\xff"
         "a",
         "ab", "ab"},  // a stray byte counts as one character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(char_count(c.s), c.count);
        EXPECT_EQ(left_chars(c.s, 2), c.left2);
        EXPECT_EQ(right_chars(c.s, 2), c.right2);
        EXPECT_EQ(mid_chars(c.s, 2, 3), c.mid_2_3);
    }
    EXPECT_EQ(mid_chars("2330  台積電", 7), "台積電");
    EXPECT_EQ(mid_chars("abc", 5), "");
    EXPECT_EQ(left_chars("abc", 10), "abc");
    EXPECT_THROW(mid_chars("abc", 0), std::out_of_range);
}

TEST(Stock, TextCodeAndName) {
    EXPECT_EQ(stock_text("2330", "台積電"), "2330  台積電");
    struct Case {
        const char* text;
        const char* code;
        const char* name;
    };
    const Case cases[] = {
        {"2330  台積電", "2330", "台積電"},
        {"000  加權指數", "000", "加權指數"},
        {"000 加權指數", "000", "加權指數"},
        {"2330 台積電", "2330", "台積電"},
        {"1101", "1101", ""},
        {"", "", ""},
        {"台積電股份", "台積電股", "份"},  // four characters, not four bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(stock_code_of(c.text), c.code);
        EXPECT_EQ(stock_name_of(c.text), c.name);
    }
}

TEST(Bounds, SeriesRowsIncludeRowZero) {
    static_assert(kDaySeriesRows == 10001 && kWeekSeriesRows == 3001 && kMonthSeriesRows == 501);
    static_assert(kStockListSlots == 2001 && kMaxStockListEntries == 2000 && kMaxReportRows == 1500);
    SUCCEED();
}
