// The arithmetic of the market screens: limit prices and groups of the
// closing quotes, the futures labels, the contract cells, the intraday
// chart's geometry, bands and order band, and the sector shares.

#include <gtest/gtest.h>

#include <numeric>

#include "screens/market/closing_quotes.h"
#include "screens/market/futures_quotes.h"
#include "screens/market/market_chart.h"
#include "screens/market/market_grid.h"
#include "screens/market/market_text.h"
#include "screens/market/sector_trends.h"

namespace {

using namespace screens::market;

TEST(ClosingQuotes, LimitPricesFollowTheTickLadderAndIndexRowsHaveNone) {
    struct Case {
        float reference;
        double up, down;
    };
    // A day under the 7 % rule.
    const Case cases[] = {{56, 59.9, 52.1}, {95, 101.5, 88.4}, {33.3, 35.6, 31}, {100, 107, 93}};
    for (const Case& c : cases) {
        const auto l = row_limits("1101", c.reference, c.reference, "A30304");
        ASSERT_TRUE(l) << c.reference;
        EXPECT_NEAR(l->up, c.up, 1e-9) << c.reference;
        EXPECT_NEAR(l->down, c.down, 1e-9) << c.reference << ": a bound on the tick takes no extra tick";
    }
    EXPECT_FALSE(row_limits("000", 6000, 5900, "A30304")) << "index row";
    EXPECT_FALSE(row_limits("0999", 10, 10, "A30304"));
    EXPECT_FALSE(row_limits("2330", 0, 10, "A30304")) << "no close";
    EXPECT_TRUE(row_limits("1000", 10, 10, "A30304"));
}

TEST(ClosingQuotes, GroupsJumpToTheirButtonAndOtcOthersToTheirOwn) {
    EXPECT_EQ(group_of("1101"), 11);
    EXPECT_EQ(group_of("0050"), 0);
    struct Case {
        int group, market, button;
    };
    const Case cases[] = {{11, 1, 0}, {23, 1, 12}, {41, 2, 19}, {99, 1, 18}, {99, 2, 37}, {0, 1, -1}, {24, 1, -1}};
    for (const Case& c : cases) EXPECT_EQ(jump_button(c.group, c.market), c.button) << c.group << "/" << c.market;
}

TEST(FuturesQuotes, MonthsAndLabels) {
    EXPECT_EQ(futures_month_text("9403"), "2005 / 03");
    EXPECT_EQ(futures_month_text("A403"), "2015 / 03") << "a letter year is not year 1911";
    EXPECT_EQ(futures_month_text("202507"), "2025 / 07");
    EXPECT_EQ(futures_month_text("??"), "??");
    EXPECT_EQ(futures_label("TX", "202507").text, "\u3000207 台指期7月");
    const FuturesLabel tx = futures_label("TX", "9403");
    EXPECT_EQ(tx.text, "\u3000203 台指期3月");
    EXPECT_EQ(tx.back, ui::RGB(255, 0, 0));
    EXPECT_EQ(futures_label("TX", "9412").text, "\u3000212 台指期12月");
    const FuturesLabel gb = futures_label("GB", "9406");
    EXPECT_EQ(gb.text, "\u3000----- 十年債期6月");
    EXPECT_EQ(gb.back, ui::RGB(255, 0, 128));
    EXPECT_EQ(futures_label("MTX", "9401").back, ui::RGB(0, 128, 0));
    EXPECT_EQ(futures_label("ZZ", "9401").back, ui::RGB(255, 0, 0)) << "an unknown kind";
}

TEST(ContractCells, ChangeAndPercentAgainstTheReference) {
    struct Case {
        double close, change;
        std::string change_text;
        ui::Color change_color;
        std::string pct_text;
        ui::Color pct_color;
    };
    const Case cases[] = {
        {100, 0, "0", 0, "0.00%", kUpRed},          {88, -12, "-12.00", kDownGreen, "-12.00%", kDownGreen},
        {105, 5, "+5.00", kUpRed, "5.00%", kUpRed}, {5, 5, "+5.00", kUpRed, "0%", 0},  // reference 0
        {3, 5, "+5.00", kUpRed, "0%", 0},                                              // reference below 0
    };
    for (const Case& c : cases) {
        const float ref = reference_price(c.close, c.change);
        const CellLook ch = contract_change_cell(c.close, c.change, ref, "", "###0.00");
        EXPECT_EQ(ch.text, c.change_text) << c.close;
        EXPECT_EQ(ch.fore, c.change_color) << c.close;
        const CellLook pct = contract_percent_cell(c.close, c.change, ref);
        EXPECT_EQ(pct.text, c.pct_text) << c.close;
        EXPECT_EQ(pct.fore, c.pct_color) << c.close;
    }
    EXPECT_EQ(contract_change_cell(10, 0.5, 9.5f, "0.5", "").text, "+0.5") << "the stored text without a pattern";
}

TEST(MarketText, DatesInScreenAndKeyForm) {
    EXPECT_EQ(key_of_screen_date("1130304"), "B30304");
    EXPECT_EQ(key_of_screen_date("1000101"), "A00101");
    EXPECT_EQ(key_of_screen_date("991231"), "991231");
    EXPECT_EQ(screen_date_of_key("B30304"), "1130304");
    EXPECT_EQ(screen_date_of_key(""), "");
    EXPECT_EQ(split_screen_date("1130304", "/"), "113/03/04");
    EXPECT_EQ(split_screen_date("941227", " / "), "94 / 12 / 27");
}

TEST(MarketChart, GeometryAtTheDesignSize) {
    const PlotGeometry g = plot_geometry(6615, 5295);
    EXPECT_EQ(g.plot_bottom, 4995);
    EXPECT_EQ(g.plot_right, 6315);
    EXPECT_EQ(g.plot_ref_y, 1911);
    EXPECT_NEAR(g.plot_minute_w, 21.17, 0.005);
    EXPECT_EQ(minute_of_hhmm("0900"), 0);
    EXPECT_EQ(minute_of_hhmm("0931"), 31);
    EXPECT_EQ(minute_of_hhmm("1330"), 270);
}

TEST(MarketChart, IndexBandAndPriceGrid) {
    struct Case {
        bool listed;
        float prev, dist;
        float top, bottom, step;
        float first, last;
        std::size_t lines;
    };
    const Case cases[] = {
        {true, 6000.4f, 39.9f, 6050.4f, 5950.4f, 10, 5960, 6050, 10},
        {true, 6000, 100, 6125, 5875, 30, 5880, 6120, 9},
        {true, 6000, 40, 6050, 5950, 10, 5960, 6050, 10},  // 40 takes the widened rule
        {false, 137.45f, 1.2f, 141.45f, 133.45f, 1, 134, 141, 8},
        {false, 137.45f, 4, 142, 132, 1, 133, 142, 10},
    };
    for (const Case& c : cases) {
        const IndexBand b = index_band(c.listed, c.prev, c.dist);
        EXPECT_NEAR(b.idx_top, c.top, 1e-3) << c.prev << "/" << c.dist;
        EXPECT_NEAR(b.idx_bottom, c.bottom, 1e-3) << c.prev << "/" << c.dist;
        EXPECT_EQ(b.idx_step, c.step) << c.prev << "/" << c.dist;
        const auto grid = price_grid_values(b);
        ASSERT_EQ(grid.size(), c.lines) << c.prev << "/" << c.dist;
        EXPECT_NEAR(grid.front(), c.first, 1e-3);
        EXPECT_NEAR(grid.back(), c.last, 1e-3);
    }
}

TEST(MarketChart, OrderBandUsesAtMost271RowsAndSkipsEmptyOrderCounts) {
    std::vector<OrderRow> rows(300);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = {double(i + 1) * 1000, 10, 20, 50, 40};
    rows[2] = {1500, 0, 0, 7, 7};  // the running amount fell; no orders counted
    const OrderBand o = order_band(rows);
    EXPECT_FLOAT_EQ(o.amt_step[0], 10) << "the first row counts in full";
    EXPECT_FLOAT_EQ(o.amt_step[2], -5);
    EXPECT_FLOAT_EQ(o.amt_step[3], 25);
    EXPECT_FLOAT_EQ(o.amt_max, 25);
    EXPECT_FLOAT_EQ(o.buy_avg[2], 0);
    EXPECT_FLOAT_EQ(o.sell_avg[2], 0);
    EXPECT_FLOAT_EQ(o.buy_avg[270], 5);
    EXPECT_FLOAT_EQ(o.avg_max, 5);
    const OrderBand empty = order_band({});
    EXPECT_FLOAT_EQ(empty.avg_max, 0);
    EXPECT_FLOAT_EQ(empty.amt_max, 0);
}

TEST(SectorTrends, SharesPercentagesAndValueLabels) {
    const std::vector<float> q{100, 0, 300, 600};
    const auto shares = money_shares(q);
    ASSERT_TRUE(shares);
    EXPECT_NEAR(std::accumulate(shares->begin(), shares->end(), 0.0f), 100.0f, 1e-4);
    EXPECT_FLOAT_EQ((*shares)[3], 60);
    EXPECT_FALSE(money_shares(std::vector<float>{0, 0}));
    EXPECT_FALSE(percent_change(5, 0)) << "a base of 0 has no percentage";
    EXPECT_FLOAT_EQ(*percent_change(110, 100), 10);
    const PointLabel up = point_label(8123.4f, 8066.7f);
    EXPECT_EQ(up.text, "8123.4 +56.7");
    EXPECT_EQ(up.color, kUpRed);
    EXPECT_EQ(point_label(95.2f, 96.5f).text, "95.2 -1.3");
    EXPECT_EQ(point_label(95.2f, 96.5f).color, kDownGreen);
    EXPECT_EQ(point_label(50, 50).text, "50.0 +0.0");
    const PaneGeometry g = pane_geometry(2655, 1695, 1755);
    EXPECT_FLOAT_EQ(g.grid_bottom, 1595);
    EXPECT_FLOAT_EQ(g.zero_y, 847.5);
    EXPECT_FLOAT_EQ(g.pct_step, 149.5);
    EXPECT_FLOAT_EQ(g.axis_right, 2555);
    EXPECT_FLOAT_EQ(g.share_step, 13.95f);
}

}  // namespace
