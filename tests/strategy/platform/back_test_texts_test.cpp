#include "strategy/platform/back_test_texts.h"

#include <gtest/gtest.h>

using namespace strategy::platform;

namespace {

TEST(BackTest, RangeAndCodeChecks) {
    struct Case {
        const char *code, *start, *end;
        std::optional<std::string> message;
    };
    const Case cases[] = {
        {"2330", "1070625", "1070625", std::nullopt},  // one day
        {"9999", "1060101", "1070625", std::nullopt},  // not looked up: accepted
        {"000", "1070101", "1070625", "沒有輸入股票代號!"}, {"23a0", "1070101", "1070625", "沒有輸入股票代號!"},
        {"2330", "1070626", "1070625", "回測範圍錯誤!"},    {"2330", "990101", "1070625", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(check_back_test(c.code, c.start, c.end), c.message) << c.code << c.start;
}

TEST(BackTest, EndDateKey) {
    EXPECT_EQ(end_date_key("1070625"), "A70625");
    EXPECT_EQ(end_date_key("1130102"), "B30102");
    EXPECT_EQ(end_date_key("991231"), "991231");
}

TEST(BackTest, FiguresAndWinRatio) {
    std::array<float, fig::count> figs{19000, 20000, -1000, 12000, -1000, 4, 3, 1};
    const auto texts = figure_texts(figs);
    EXPECT_EQ(texts[0], "19000");
    EXPECT_EQ(texts[2], "-1000");
    EXPECT_EQ(texts[8], "75.00%");
    figs.fill(0);
    EXPECT_EQ(figure_texts(figs)[8], "0.00%");
}

TEST(BackTest, TradeFileQuotesRemarksWithCommas) {
    TradeList list;
    Trade t{1, 2, 11, 2, 5, 14.5f, 3.5f, 1070605, 1070608, "breakout, volume", ""};
    list.book_trade(t);
    t = Trade{-1, 3, 12, 1, 4, 12, 0, 1130102, 1130103, "say \"hi\"", "x"};
    list.book_trade(t);
    EXPECT_EQ(performance_csv(list),
              "多空,進場日,成本價,張數,出場日,出場價,獲利,建倉備註,平倉備註\r"
              "多單,1070605,11,2,1070608,14.5,7000,\"breakout, volume\",\r"
              "空單,1130102,12,1,1130103,12,0,\"say \"\"hi\"\"\",x\r");
    // The grid shows the profit with at least three digits.
    EXPECT_EQ(trade_cells(list.trades[1])[6], "000");
    EXPECT_EQ(trade_cells(list.trades[0])[6], "7000");
}

}  // namespace
