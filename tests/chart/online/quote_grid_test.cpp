// The quote grid's rows: limit prices, colours and the filter.

#include <gtest/gtest.h>

#include <string>

#include "chart/online/quote_grid.h"
#include "ui/types.h"

namespace {

constexpr ui::Color kRed = ui::RGB(255, 0, 0);
constexpr ui::Color kGreen = ui::RGB(0, 128, 0);
constexpr ui::Color kNavy = ui::RGB(0, 0, 128);
constexpr ui::Color kWhite = ui::RGB(255, 255, 255);

TEST(QuoteGridRows, LimitPricesFallOnTheTicksOfTheirOwnValues) {
    struct Case {
        double prev, up, down;
    };
    const Case cases[] = {{100, 110, 90}, {97.5, 107, 87.8}, {0.4, 1, 0}, {0, 1, 0}, {9.5, 10.45, 8.55}};
    for (const Case& c : cases) {
        const auto l = chart::quote_limits(c.prev, "B30627");
        EXPECT_DOUBLE_EQ(l.up, c.up) << c.prev;
        EXPECT_DOUBLE_EQ(l.down, c.down) << c.prev;
    }
}

TEST(QuoteGridRows, CellsTakeTheirTextsAndColoursFromTheMoveAgainstThePreviousClose) {
    // A close 2.1 % up: a pink name cell, red texts on the change cells.
    auto up = chart::make_quote_row("2330 台積電", 100, {100.5f, 110, 100, 102.1f, 1234.6f}, "B30627");
    EXPECT_EQ(up[0].text, "2330 台積電");
    EXPECT_EQ(up[0].back, ui::RGB(255, 200, 200));
    EXPECT_EQ(up[0].fore, kNavy);
    EXPECT_FALSE(up[0].right);
    EXPECT_EQ(up[1].text, "102.1");
    EXPECT_EQ(up[1].fore, kRed);
    EXPECT_EQ(up[1].back, kWhite);
    EXPECT_EQ(up[2].text, "△ 2.10");
    EXPECT_EQ(up[3].text, "2.10%");
    EXPECT_EQ(up[4].text, "1235");
    EXPECT_EQ(up[5].fore, kRed);
    EXPECT_EQ(up[5].back, 0);     // open, high and low keep the grid's back colour
    EXPECT_EQ(up[6].back, kRed);  // but not at a limit: the high is at limit-up 110
    EXPECT_EQ(up[6].fore, kWhite);

    // A close at limit-down 90: white on green; the low is at it too; a weak row.
    auto down = chart::make_quote_row("1101 台泥", 100, {95, 96, 90, 90, 10}, "B30627");
    EXPECT_EQ(down[0].back, ui::RGB(200, 255, 200));
    EXPECT_EQ(down[1].fore, kWhite);
    EXPECT_EQ(down[1].back, kGreen);
    EXPECT_EQ(down[7].back, kGreen);
    EXPECT_EQ(down[2].text, "▽ 10.00");
    EXPECT_EQ(down[3].text, "-10.00%");
    EXPECT_EQ(down[6].fore, kGreen);  // high 96 below the previous close

    // An ordinary row (high 2.9 %, low -2.9 %); the unchanged close in navy.
    auto flat = chart::make_quote_row("2317 鴻海", 100, {100, 102.9f, 97.1f, 100, 10}, "B30627");
    EXPECT_EQ(flat[0].back, ui::colors::button_face);
    EXPECT_EQ(flat[1].fore, kNavy);
    EXPECT_EQ(flat[1].back, kWhite);
    EXPECT_EQ(flat[2].text, "0.00");

    // No previous close: zero percentages.
    auto first = chart::make_quote_row("6488 環球晶", 0, {50, 50, 50, 50, 1}, "B30627");
    EXPECT_EQ(first[3].text, "0.00%");
    EXPECT_EQ(first[0].back, ui::colors::button_face);
}

TEST(QuoteGridRows, TheFilterLetsThroughAsItsTextSays) {
    EXPECT_TRUE(chart::quote_filter_passes("無", 99, 100));
    EXPECT_TRUE(chart::quote_filter_passes("上漲個股", 101, 100));
    EXPECT_FALSE(chart::quote_filter_passes("上漲個股", 100, 100));
    EXPECT_TRUE(chart::quote_filter_passes("下跌個股", 99, 100));
    EXPECT_FALSE(chart::quote_filter_passes("下跌個股", 100, 100));
}

}  // namespace
