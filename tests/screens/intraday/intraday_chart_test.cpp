// The intraday chart: its tables and the step line of trade prices.

#include <gtest/gtest.h>

#include <QRectF>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/format.h"
#include "screens/intraday/f_detail.h"
#include "screens/intraday/f_fex_detail.h"
#include "screens/windows.h"
#include "support/data_folder.h"
#include "ui/canvas.h"
#include "ui_support/harness.h"

namespace {

using namespace screens::intraday;

TEST(IntradayChart, StepsBandsAndTheFirstGridLine) {
    const std::pair<double, double> steps[] = {{300, 10}, {299.99, 5}, {150, 5}, {50, 2}, {15, 1}, {14.99, 0.5}};
    for (const auto& [close, step] : steps) EXPECT_DOUBLE_EQ(grid_step(close), step) << close;

    EXPECT_DOUBLE_EQ(first_grid_price(93, 2), 94);
    EXPECT_DOUBLE_EQ(first_grid_price(94, 2), 96) << "a multiple gets its first line a step higher";
    EXPECT_DOUBLE_EQ(first_grid_price(11.45, 0.5), 11.5);

    const std::pair<double, ui::Color> bands[] = {{3, ui::RGB(0, 0, 192)},      {2.99, ui::RGB(0, 192, 210)},
                                                  {2, ui::RGB(0, 192, 210)},    {1.2, ui::RGB(180, 70, 180)},
                                                  {0.75, ui::RGB(190, 190, 0)}, {0.74, ui::RGB(208, 208, 208)}};
    for (const auto& [wt, colour] : bands) EXPECT_EQ(band_color(wt), colour) << wt;

    EXPECT_EQ(chip_text({{95, 2}, {96.5, 1.99}, {101.25, 3}}), "[95.00] [101.25] ");
}

class TradeLineTest : public ui::test::WindowTest {
protected:
    test_support::DataFolder folder;
};

Trade at(std::string time, float price) {
    Trade t;
    t.stk_time = std::move(time);
    t.ok_price = price;
    return t;
}

TEST_F(TradeLineTest, TheLineStaysLevelThroughMinutesWithoutTradesAndEndsAt1332) {
    screens::register_windows();
    auto& w = ui::form<F_detail>();
    IntradayView& v = w.view;
    v.ref_price = 100;
    v.close_price = 100;
    v.limit_up = 107;
    v.limit_down = 93;
    v.price_top = v.limit_up;
    v.price_bottom = v.limit_down;
    v.price_scale = price_scale_for(w.P_main.height(), v.limit_up, v.limit_down);

    // Each drawn segment as (minute, price) of its end.
    using Ends = std::vector<std::pair<double, double>>;
    struct Case {
        const char* name;
        std::vector<Trade> trades;
        Ends ends;
    };
    const Case cases[] = {
        {"within the first minute", {at("090030", 101)}, {{0, 101}}},
        {"the next minute slants", {at("090110", 101)}, {{1, 101}}},
        {"later: level, then up", {at("090500", 101)}, {{5, 100}, {5, 101}}},
        {"one minute apart", {at("100000", 99), at("100100", 98)}, {{60, 100}, {60, 99}, {61, 98}}},
        {"two minutes apart", {at("100000", 99), at("100200", 98)}, {{60, 100}, {60, 99}, {62, 99}, {62, 98}}},
        {"13:31:59 in, 13:32 out", {at("133159", 101), at("133200", 102)}, {{271, 100}, {271, 101}}},
    };
    for (const Case& c : cases) {
        v.trades = c.trades;
        w.P_main.set_recording(true);
        w.P_main.clear_records();
        draw_tick_chart(v, {}, w.P_main, w.P_lft);
        Ends got;
        for (const auto& r : w.P_main.records())
            if (r.op == ui::DrawOp::line && r.color == ui::RGB(0, 255, 0))
                got.emplace_back((r.x2 - v.chart_left) / v.minute_width, 93 + (v.chart_bottom - r.y2) / v.price_scale);
        ASSERT_EQ(got.size(), c.ends.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, c.ends[i].first, 1e-3) << c.name << " segment " << i;
            EXPECT_NEAR(got[i].second, c.ends[i].second, 1e-3) << c.name << " segment " << i;
        }
    }
}

// The price axis of a futures day (high 9019, low 8880, close 8950, down 17):
// every label shows whole in the axis strip and none runs into another; the
// top, bottom and reference prices always show, a grid price beside one of
// them gives way.
TEST_F(TradeLineTest, TheFuturesPriceAxisLabelsShowWholeAndApart) {
    screens::register_windows();
    auto& w = ui::form<F_fex_detail>();
    IntradayView& v = w.view;
    v.ref_price = 8967;
    v.close_price = 8950;
    v.price_top = 9019 * 1.005f;
    v.price_bottom = 8880 * 0.995f;
    v.price_scale = futures_price_scale(w.P_main.height(), v.price_top, v.price_bottom);
    v.min_qty_max = 1200;
    w.P_lft.set_recording(true);
    w.P_lft.clear_records();
    draw_tick_chart(v, {}, w.P_main, w.P_lft, kFuturesLayout);
    std::vector<ui::DrawRecord> labels;
    for (const auto& r : w.P_lft.records())
        if (r.op == ui::DrawOp::print) labels.push_back(r);
    const auto box = [](const ui::DrawRecord& r) { return QRectF(QPointF(r.x1, r.y1), QPointF(r.x2, r.y2)); };
    std::vector<std::string> texts;
    for (const auto& r : labels) texts.push_back(r.text);
    const auto price = [](double p) { return common::format_number(p, "##0.00"); };
    for (const std::string& fixed :
         {price(v.price_top), price(v.price_bottom), std::string("8967.00"), std::string("1200")})
        EXPECT_NE(std::find(texts.begin(), texts.end(), fixed), texts.end()) << fixed;
    EXPECT_NE(std::find(texts.begin(), texts.end(), "9000.00"), texts.end()) << "grid prices away from them show";
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_LE(labels[i].x2, w.P_lft.scale_width()) << labels[i].text << " is cut";
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(box(labels[i]).intersects(box(labels[j]))) << labels[i].text << " over " << labels[j].text;
    }
}

}  // namespace
