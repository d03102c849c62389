// The strategy engines of this folder on the chart window's main pane,
// headless: the main-chart drawer with the divergence marks and strategy 6
// on, then the strategy overlays' exit walks and the legend they refresh.
// The picture is kept in the build tree as strategy_marks_pane.png.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cmath>
#include <cstdlib>
#include <string>

#include "chart/chart_state.h"
#include "chart/render/main_chart.h"
#include "chart/shell/f_pan.h"
#include "chart/strategy_marks/exit_walks.h"
#include "chart/strategy_marks/light_frame.h"
#include "ui/canvas.h"
#include "ui_support/harness.h"

namespace {

using namespace chart::col;

constexpr ui::Color kRise = ui::RGB(200, 0, 0);
constexpr ui::Color kFall = ui::RGB(0, 160, 0);
constexpr ui::Color kYellow = ui::RGB(255, 255, 0);
constexpr ui::Color kMagenta = ui::RGB(255, 0, 255);
constexpr ui::Color kWalk4 = ui::RGB(255, 192, 30);
constexpr int kBars = 200;

class StrategyMarksPaint : public ui::test::WindowTest {
protected:
    StrategyMarksPaint() {
        w.P_main_m.move(0, 0, 12000, 4500);
        w.P_main_m.set_back_color(ui::RGB(0, 0, 0));
        w.P_mid.move(0, 4500, 12000, 200);
        chart::ChartState& s = chart::chart_state();
        s = chart::ChartState{};
        for (int i = 1; i <= kBars; ++i) bar(i, 100, 100.5f, 99.5f, 100.2f);
        bar(80, 100, 100.5f, 90, 100.2f);          // a long tail: the view reaches down to 90
        bar(100, 100.2f, 102.2f, 100, 102);        // a breakout: strategy 6 goes long
        bar(150, 100.2f, 110.5f, 100, 110, 3000);  // a stretch up ...
        bar(151, 110, 110, 108.5f, 109);           // ... that turns: "╤"
        for (int i = 152; i <= kBars; ++i) bar(i, 100, 100.5f, 99.5f, 100.2f);
        s.disp_series(175, volume) = 800;  // a thinner bar inside the walk: a warning line
        s.day_count = s.last_bar = s.end_bar = kBars;
        s.period_mode = 1;
        s.bar_width = 0.75f;
        s.x_scale = 0.75f;
        s.rev_on = -1;
        s.cur_stk = "1101  台泥";
        s.cut_stk = "1101";
        s.desk_setup[15] = "無";
        s.desk_setup[21] = s.desk_setup[23] = std::to_string(kRise);
        s.desk_setup[24] = s.desk_setup[26] = std::to_string(kFall);
        s.bali_on = s.pan6_on = -1;
        s.pan1_on = -1;
        s.warn_lines_on = -1;
    }
    ~StrategyMarksPaint() override { chart::chart_state() = chart::ChartState{}; }

    static void bar(int i, float o, float h, float l, float c, float v = 1000) {
        chart::ChartState& s = chart::chart_state();
        s.disp_series(i, date) = 1130000.0f + static_cast<float>(i);
        s.disp_series(i, open) = o, s.disp_series(i, high) = h, s.disp_series(i, low) = l;
        s.disp_series(i, chart::col::close) = c, s.disp_series(i, volume) = v;
    }

    // True when a pixel within 60 of colour c in each component lies in
    // the box (twips): text is drawn smoothed.
    bool has_colour(double x1, double y1, double x2, double y2, ui::Color c) const {
        const auto near = [c](ui::Color p) {
            if (p < 0) return false;
            for (int shift : {0, 8, 16})
                if (std::abs(((p >> shift) & 255) - ((c >> shift) & 255)) > 60) return false;
            return true;
        };
        for (double x = x1; x <= x2; x += 15)
            for (double y = y1; y <= y2; y += 15)
                if (near(ui::test::pixel(w.P_main_m, x, y))) return true;
        return false;
    }

    chart::f_pan w;
};

TEST_F(StrategyMarksPaint, MarksWalksAndLegendWhereTheyBelong) {
    chart::ChartState& s = chart::chart_state();
    ui::Canvas& pane = w.P_main_m;
    double bw = s.bar_width;
    s.long_exit_count = 4;  // left from an earlier drawing: the drawer empties it
    chart::draw_main_chart(w, chart::chart_state(), bw);
    ASSERT_LT(s.first_bar, 100);
    EXPECT_EQ(s.long_exit_count, 0);
    EXPECT_EQ(s.monitor_date, s.disp_series(kBars, date));
    pane.set_recording(true);
    chart::calc_exit_prc(w, chart::chart_state(), chart::chart_state(), chart::chart_state(), chart::chart_state(), 170,
                         1);
    chart::calc_exit_prc4(w, chart::chart_state(), chart::chart_state(), chart::chart_state(), 195, 1, 95);
    ASSERT_TRUE(
        ui::test::save_png(pane, QCoreApplication::applicationDirPath().toStdString() + "/strategy_marks_pane.png"));

    const chart::strategy_marks::LightGeometry g{pane.scale_width(), pane.scale_height(), s.bar_width, s.right_blank,
                                                 s.end_bar,          s.main_scale,        s.main_base};
    const double B = s.bar_width * 112 * s.x_scale;
    // Strategy 6's yellow "▲" under the breakout bar.
    EXPECT_TRUE(has_colour(g.x(100), g.y(100) + 50, g.x(100) + 250, g.y(100) + 300, kYellow));
    EXPECT_FALSE(has_colour(g.x(90), g.y(100) + 50, g.x(90) + 250, g.y(100) + 300, kYellow));
    // The white "╤" over the bar after the stretch.
    EXPECT_TRUE(has_colour(g.x(151) - 20, g.y(110) - 200, g.x(151) + 200, g.y(110), ui::RGB(255, 255, 255)));
    // The strategy-4 walk at its caller's level across the last bars.
    EXPECT_TRUE(has_colour(g.x(197) + B / 2, g.y(95) - 20, g.x(197) + B / 2, g.y(95) + 20, kWalk4));
    EXPECT_FALSE(has_colour(g.x(190) + B / 2, g.y(95) - 20, g.x(190) + B / 2, g.y(95) + 20, kWalk4));
    // The warning line under bar 175 down to the bottom edge, and none under 174.
    EXPECT_EQ(ui::test::pixel(pane, g.x(175) + B / 2, pane.scale_height() - 100), kMagenta);
    EXPECT_NE(ui::test::pixel(pane, g.x(174) + B / 2, pane.scale_height() - 100), kMagenta);
    // The walk ran through: its level is the next day's exit price, listed.
    ASSERT_EQ(s.long_exit_count, 1);
    EXPECT_EQ(w.L_main_data[2].caption(), "明日出場價:");
    EXPECT_EQ(w.L_main_data[3].caption().rfind("多單出: ", 0), 0u);
    EXPECT_EQ(w.L_main_data[3].fore_color(), ui::RGB(128, 0, 0));
}

TEST_F(StrategyMarksPaint, TheIndexGetsNoStrategyWalk) {
    chart::ChartState& s = chart::chart_state();
    s.cur_stk = "000  加權指數";
    w.L_main_data[2].set_caption("x");
    w.P_main_m.set_recording(true);
    chart::calc_exit_prc(w, chart::chart_state(), chart::chart_state(), chart::chart_state(), chart::chart_state(), 170,
                         1);
    EXPECT_TRUE(w.P_main_m.records().empty());
    EXPECT_EQ(s.long_exit_count, 0);
    EXPECT_EQ(w.L_main_data[2].caption(), "x") << "the legend is left as it was";
    chart::calc_exit_prc4(w, chart::chart_state(), chart::chart_state(), chart::chart_state(), 195, 1, 95);
    EXPECT_FALSE(w.P_main_m.records().empty()) << "the caller-level walk has no such guard";
    s.cur_stk = "1101  台泥";
    s.long_exit_count = 2;
    chart::calc_exit_prc(w, chart::chart_state(), chart::chart_state(), chart::chart_state(), chart::chart_state(), 170,
                         0);
    EXPECT_EQ(s.long_exit_count, 2) << "no side: only the legend";
    EXPECT_EQ(w.L_main_data[2].caption(), "明日出場價:");
}

}  // namespace
