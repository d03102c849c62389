// The line tool: the kind a Shift mask stores, the arrow's angle and label,
// and mouse scripts on the chart window: a line drawn, carried along by a
// scroll drag, found again after the window is closed and opened, cleared;
// a point in the blank places, the 51st line and a sub-pane line.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <filesystem>
#include <string>

#include "chart/render/redraw.h"
#include "chart/tools/tool_switches.h"
#include "chart/tools/tools_fixture.h"
#include "chart/tools/user_lines.h"

namespace {

constexpr ui::Color kInk = ui::RGB(255, 0, 128);

TEST(LineTool, KindsAnglesAndLabels) {
    for (const auto& [shift, kind] : {std::pair{0, 1}, {1, 0}, {2, 1}, {3, 1}, {4, 0}, {5, 1}})
        EXPECT_EQ(chart::line_kind(shift), kind) << shift;

    struct Arrow {
        const char* what;
        double x1, y1, x2, y2;
        double angle;
    };
    const double k = 3.14159265358979 / 3.14159;  // the system's pi in the degrees
    for (const Arrow& a :
         {Arrow{"right, down", 0, 0, 100, 100, 135}, Arrow{"right, up", 0, 100, 100, 0, -135 + 360 / k},
          Arrow{"left, down", 100, 0, 0, 100, 45}, Arrow{"left, up", 100, 100, 0, 0, -45 + 360 / k},
          Arrow{"level, right", 0, 50, 100, 50, 180}, Arrow{"straight down", 50, 0, 50, 100, 90},
          Arrow{"straight up", 50, 100, 50, 0, -90 + 360 / k}})
        EXPECT_NEAR(chart::arrow_angle(a.x1, a.y1, a.x2, a.y2), a.angle * k, 1e-6) << a.what;

    EXPECT_EQ(chart::arrow_label_shift(225, 100, 110), 550);  // right and up
    EXPECT_EQ(chart::arrow_label_shift(45, 110, 100), 750);   // left and down
    EXPECT_EQ(chart::arrow_label_shift(135, 110, 100), 0);    // right and down
    EXPECT_EQ(chart::arrow_label_shift(315, 100, 110), 0);    // left and up
    EXPECT_EQ(chart::arrow_label(100, 100), "0.00%");
    EXPECT_EQ(chart::arrow_label(100, 112.5f), "12.50%");
    EXPECT_FALSE(chart::arrow_label(0, 5));
}

class LineScripts : public ChartTools {
protected:
    // The line tool on and a line from bar a to bar b at the two prices,
    // the second click with the mask.
    void draw_line(chart::f_pan& w, int a, double pa, int b, double pb, int shift) {
        click_at(w.P_main_m, x_of_bar(w, a), y_of(w, pa));
        ui::test::mouse_move(w.P_main_m, x_of_bar(w, b), y_of(w, pb), 0);
        click_at(w.P_main_m, x_of_bar(w, b), y_of(w, pb), ui::mouse_left, shift);
    }
    static float date_of(int bar) { return s().disp_series(bar, chart::col::date); }
};

TEST_F(LineScripts, DrawnScrolledReopenedAndCleared) {
    auto* w = &open();
    w->C_color.set_back_color(kInk);
    ui::test::click(w->C_line);
    ASSERT_EQ(s().line_on, -1);
    ASSERT_EQ(s().cross_on, -1);

    // The first point, then the rubber band, then a Shift click: a segment.
    click_at(w->P_main_m, x_of_bar(*w, 60), y_of(*w, 100));
    EXPECT_EQ(s().line_step[0], 1);
    EXPECT_EQ(w->L_tip[1].caption(), "點1");
    ui::test::mouse_move(w->P_main_m, x_of_bar(*w, 70), y_of(*w, 103), 0);
    EXPECT_GT(s().line_pt_x[0][2], 0);  // the band is showing
    click_at(w->P_main_m, x_of_bar(*w, 70), y_of(*w, 103), ui::mouse_left, 1);
    ASSERT_EQ(s().cut_count, 1);
    EXPECT_EQ(s().line_step[0], 0);
    EXPECT_EQ(s().line_pt_x[0][1], -80);
    const auto pts = s().cut_pts[1];
    EXPECT_EQ(pts[0], 0);
    EXPECT_EQ(pts[1], date_of(60));
    EXPECT_EQ(pts[3], date_of(70));
    EXPECT_NEAR(pts[2], 100, 0.5);
    EXPECT_NEAR(pts[4], 103, 0.5);
    EXPECT_EQ(s().cut_styles[1], kInk);
    EXPECT_TRUE(shows_near(w->P_main_m, x_of_bar(*w, 65), y_of(*w, (pts[2] + pts[4]) / 2), kInk));

    // A drag of five pitches to the right brings earlier bars in: the line
    // stays on its dates and prices.
    ui::test::click(w->C_line);
    const int end_before = s().end_bar + s().right_blank;
    const double P = s().bar_width * 112.0;
    const double x0 = w->P_main_m.width() / 2;
    ui::test::mouse_down(w->P_main_m, x0, 1000);
    // (5.5 pitches: the mouse moves by whole pixels)
    ui::test::mouse_move(w->P_main_m, x0 + 5.5 * P, 1000);
    ui::test::mouse_up(w->P_main_m, x0 + 5.5 * P, 1000);
    EXPECT_EQ(s().end_bar + s().right_blank, end_before - 5);
    const double mid_y = y_of(*w, (pts[2] + pts[4]) / 2);
    EXPECT_TRUE(shows_near(w->P_main_m, x_of_bar(*w, 65), mid_y, kInk));
    const std::string dir = QCoreApplication::applicationDirPath().toStdString();
    ASSERT_TRUE(ui::test::save_png(w->P_main_m, dir + "/user_lines_main_pane.png"));

    // Closed and opened again: the line comes back from the stock's file.
    ASSERT_TRUE(ui::unload_form("f_pan"));
    EXPECT_TRUE(std::filesystem::exists(folder.file("cut\\2330.hst")));
    w = &open();
    ASSERT_EQ(s().cut_count, 1);
    for (int k = 0; k <= 4; ++k) EXPECT_FLOAT_EQ(s().cut_pts[1][k], pts[k]) << k;  // seven digits in the file
    EXPECT_TRUE(shows_near(w->P_main_m, x_of_bar(*w, 65), y_of(*w, (pts[2] + pts[4]) / 2), kInk));

    // Cleared: gone from the chart and, at the next closing, from the disk.
    ui::test::click(w->C_cls);
    EXPECT_EQ(s().cut_count, 0);
    EXPECT_EQ(w->L_tip[0].caption(), "清除畫面");
    EXPECT_FALSE(shows_near(w->P_main_m, x_of_bar(*w, 65), y_of(*w, (pts[2] + pts[4]) / 2), kInk));
    ASSERT_TRUE(ui::unload_form("f_pan"));
    EXPECT_FALSE(std::filesystem::exists(folder.file("cut\\2330.hst")));
}

TEST_F(LineScripts, APlainLineIsExtendedAndTheBlankPlacesTakeTheLastBar) {
    auto& w = open();
    w.C_color.set_back_color(kInk);
    ui::test::click(w.C_line);
    // Ctrl on the second click stores an extended line; point 2 lies in the
    // blank places right of the last bar.
    ASSERT_GT(s().right_blank, 1);
    draw_line(w, 70, 98, kBars + 2, 98, 2);
    ASSERT_EQ(s().cut_count, 1);
    EXPECT_EQ(s().cut_pts[1][0], 1);
    EXPECT_EQ(s().cut_pts[1][3], date_of(kBars));
    chart::redraw_all(w, chart::chart_state());
    // The redrawn line reaches far left of its first point.
    EXPECT_TRUE(shows_near(w.P_main_m, x_of_bar(w, 40), y_of(w, s().cut_pts[1][2]), kInk));
}

TEST_F(LineScripts, AnAltArrowAndTheFiftyFirstLine) {
    auto& w = open();
    w.C_color.set_back_color(kInk);
    ui::test::click(w.C_line);
    s().cut_count = 49;
    w.P_main_m.set_recording(true);
    draw_line(w, 60, 100, 70, 100, 4);
    ASSERT_EQ(s().cut_count, 50);
    EXPECT_EQ(s().cut_pts[50][0], 0);
    bool label = false;
    for (const auto& call : w.P_main_m.records())
        if (call.op == ui::DrawOp::print && call.text == "0.00%") label = true;
    EXPECT_TRUE(label);

    // The store is full: the 51st line is refused with a hint.
    draw_line(w, 50, 100, 55, 101, 0);
    EXPECT_EQ(s().cut_count, 50);
    EXPECT_EQ(w.L_tip[1].caption(), "最多50條線");
    EXPECT_EQ(s().line_step[0], 0);
}

TEST_F(LineScripts, ASubPaneLineNeedsNoKeyAndIsNotStored) {
    auto& w = open();
    ui::test::click(w.C_line);
    ui::Canvas& pane = w.P_d1_m;
    ASSERT_TRUE(pane.visible());
    click_at(pane, x_of_bar(w, 60), 300, ui::mouse_left, 1);  // Shift: no point
    EXPECT_EQ(s().line_step[1], 0);
    click_at(pane, x_of_bar(w, 60), 300);
    EXPECT_EQ(s().line_step[1], 1);
    // A right click cancels the started line.
    click_at(pane, x_of_bar(w, 62), 400, ui::mouse_right);
    EXPECT_EQ(s().line_step[1], 0);
    EXPECT_EQ(w.L_tip[0].caption(), "取消畫線");
    click_at(pane, x_of_bar(w, 60), 300);
    click_at(pane, x_of_bar(w, 70), 500);
    EXPECT_EQ(s().line_step[1], 0);
    EXPECT_EQ(s().cut_count, 0);
}

}  // namespace
