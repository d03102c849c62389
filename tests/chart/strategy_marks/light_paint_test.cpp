// The traffic light painted on the chart window's main pane, headless: a
// band below a breakout bar in the strong-bull colour, nothing above it, and
// the white triangle printed after its black point. The picture is kept in
// the build tree.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "chart/strategy_marks/light_paint.h"
#include "chart/strategy_marks/light_rules.h"
#include "chart/chart_window_test.h"
#include "ui_support/harness.h"

namespace {

using namespace chart::strategy_marks;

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
    LightEngine e{bars,
                  LightGeometry{width, height, 1.25, 0, 59, scale, 95},
                  50,
                  59,
                  -1,
                  false,
                  LightRun(60),
                  rows,
                  {},
                  0,
                  0,
                  -1,
                  99999,
                  0,
                  0,
                  0,
                  -1,
                  -1,
                  dir,
                  vol20,
                  above,
                  below,
                  slope};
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
    EXPECT_EQ(ui::test::pixel(pane, x_mid, height - 200), orange);  // down to the bottom
    EXPECT_EQ(ui::test::pixel(pane, x_mid, e.geo.y(101.5f) + 400), orange);
    const ui::Color back = ui::test::pixel(pane, 100, 100);
    EXPECT_NE(back, orange);
    EXPECT_EQ(ui::test::pixel(pane, x_mid, e.geo.y(103.5f) - 200), back);    // nothing above the bar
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

// The whole rule set over a random walk: every band lies in its bar's
// column in its colour (the later band wins where two overlap), and the
// marks are printed in white or magenta. The picture is kept as
// light_rules_pane.png.
TEST_F(LightPaintTest, RuleBandsAndMarksOnTheirBars) {
    set_frame_layout();
    add_two_stocks();
    chart::f_pan& w = open();
    ui::Canvas& pane = w.P_main_m;
    constexpr int n = 200;
    std::vector<float> o(n), h(n), l(n), c(n), v(n);
    double close = 100;
    unsigned seed = 5;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double open = close;
        close = close * (1 + ((seed >> 16) % 1000 / 1000.0 - 0.5) * 0.06);
        o[i] = static_cast<float>(open);
        c[i] = static_cast<float>(close);
        h[i] = static_cast<float>(std::max(open, close) * (1 + (seed % 13) / 1000.0));
        l[i] = static_cast<float>(std::min(open, close) * (1 - (seed % 11) / 1000.0));
        v[i] = static_cast<float>(1000 + (seed >> 8) % 3000);
    }
    ind::ChartBarsView bars;
    bars.open = ind::SeriesColumn(o);
    bars.high = ind::SeriesColumn(h);
    bars.low = ind::SeriesColumn(l);
    bars.close = ind::SeriesColumn(c);
    bars.volume = ind::SeriesColumn(v);
    bars.last_bar = n - 1;
    const float lo = *std::min_element(l.begin() + 100, l.end()), hi = *std::max_element(h.begin() + 100, h.end());
    const double width = pane.scale_width(), height = pane.scale_height();
    const float scale = static_cast<float>(height / (hi - lo + 2));
    SigRows rows{};
    int dir = 0, above = 0, below = 0;
    float slope = 0;
    std::vector<float> vol20(851);
    LightMarks marks;
    LightEngine e{bars,        LightGeometry{width, height, (width - 400) / (100 * 112), 0, n - 1, scale, lo - 1},
                  100,         n - 1,
                  -1,          false,
                  LightRun(n), rows,
                  {},          0,
                  0,           -1,
                  99999,       0,
                  0,           0,
                  -1,          -1,
                  dir,         vol20,
                  above,       below,
                  slope};
    e.run_light(std::vector<int>(n, 0), light_rule_steps(marks));
    pane.cls();
    pane.set_recording(true);
    paint_light(pane, e.paint);
    ASSERT_TRUE(
        ui::test::save_png(pane, QCoreApplication::applicationDirPath().toStdString() + "/light_rules_pane.png"));

    int strong_bull = 0, strong_bear = 0;
    for (std::size_t k = 0; k < e.paint.bands.size(); ++k) {
        const BandBox& b = e.paint.bands[k];
        strong_bull += b.colour == band_colour(Band::strong_bull);
        strong_bear += b.colour == band_colour(Band::strong_bear);
        const double px = (b.x1 + b.x2) / 2.0, py = (b.y1 + b.y2) / 2.0;
        if (std::abs(b.y2 - b.y1) < 60 || py < 0 || py > height) continue;  // too thin, or off the pane
        int colour = b.colour;
        for (std::size_t later = k + 1; later < e.paint.bands.size(); ++later) {
            const BandBox& x = e.paint.bands[later];
            if (px >= x.x1 && px <= x.x2 && py >= std::min(x.y1, x.y2) && py <= std::max(x.y1, x.y2)) colour = x.colour;
        }
        EXPECT_EQ(ui::test::pixel(pane, px, py), static_cast<ui::Color>(colour)) << "band " << k;
    }
    EXPECT_GT(strong_bull, 0);
    EXPECT_GT(strong_bear, 0);
    int printed = 0;
    for (const ui::DrawRecord& r : pane.records())
        if (r.op == ui::DrawOp::print) {
            ++printed;
            EXPECT_EQ(r.color, r.text == "★" || r.text == "※" ? 0xFF00FF : 0xFFFFFF) << r.text;
        }
    EXPECT_EQ(printed, static_cast<int>(e.paint.triangles.size()));
    EXPECT_GT(printed, 0);
}

}  // namespace
