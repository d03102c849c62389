// The traffic light painted on the chart window's main pane, headless: a
// band below a breakout bar in the strong-bull colour, nothing above it, and
// the white triangle printed after its black point. The picture is kept in
// the build tree.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>
#include <vector>

#include "chart/signal/light_paint.h"
#include "chart/chart_window_test.h"
#include "ui_support/harness.h"

namespace {

using namespace chart::signal;

class LightPaintTest : public ChartWindowTest {};

TEST_F(LightPaintTest, BandAndTriangleLandInTheBarsColumn) {
    set_frame_layout();
    add_two_stocks();
    chart::f_pan& w = open();
    ui::Canvas& pane = w.P_main_m;
    std::vector<float> o(60, 100), h(60, 101), l(60, 99), c(60, 100), v(60, 1000);
    o[55] = 102, h[55] = 103.5f, l[55] = 101.5f, c[55] = 103;
    ind::ChartBarsView bars;
    bars.open = ind::SeriesColumn(o);
    bars.high = ind::SeriesColumn(h);
    bars.low = ind::SeriesColumn(l);
    bars.close = ind::SeriesColumn(c);
    bars.volume = ind::SeriesColumn(v);
    bars.last_bar = 59;

    const double width = pane.scale_width(), height = pane.scale_height();
    ASSERT_GT(width, 3000);
    ASSERT_GT(height, 2000);
    // Prices 95..105 fill the pane.
    const float scale = static_cast<float>(height / 10);
    SigRows rows{};
    int dir = 0, above = 0, below = 0;
    float slope = 0;
    std::vector<float> vol20(851);
    LightEngine e{bars, LightGeometry{width, height, 1.25, 0, 59, scale, 95}, 50, 59, -1, false, LightRun(60), rows, {},
                  0, 0, -1, 99999, 0, 0, 0, -1, -1, dir, vol20, above, below, slope};
    LightSteps steps;
    steps.bands = [](LightEngine& eng, LightBar& b) {
        if (eng.run.bull_mark[b.i] > 0) {
            eng.draw_band(b.i, Band::strong_bull);
            eng.draw_buy(b.i);
        }
    };
    e.run_light(std::vector<int>(60, 0), steps);
    pane.cls();
    pane.set_recording(true);
    paint_light(pane, e.paint);
    ASSERT_TRUE(ui::test::save_png(pane, QCoreApplication::applicationDirPath().toStdString() + "/light_pane.png"));

    const double x_mid = e.geo.x(55) + 70;
    const ui::Color orange = 225 + 256 * 107;
    EXPECT_EQ(ui::test::pixel(pane, x_mid, height - 200), orange);       // down to the bottom
    EXPECT_EQ(ui::test::pixel(pane, x_mid, e.geo.y(101.5f) + 400), orange);
    const ui::Color back = ui::test::pixel(pane, 100, 100);
    EXPECT_NE(back, orange);
    EXPECT_EQ(ui::test::pixel(pane, x_mid, e.geo.y(103.5f) - 200), back);  // nothing above the bar
    EXPECT_EQ(ui::test::pixel(pane, e.geo.x(54) + 70, height - 200), back);  // the column before is clear

    // The triangle: a black point at its corner, then "▲" in white.
    bool printed = false;
    for (const ui::DrawRecord& r : pane.records())
        if (r.op == ui::DrawOp::print && r.text == "▲") {
            printed = true;
            EXPECT_EQ(r.color, 0xFFFFFF);
            EXPECT_NEAR(r.x1, e.geo.x(55), 1);
        }
    EXPECT_TRUE(printed);
}

}  // namespace
