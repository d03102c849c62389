// The cross-hair over a small bar series with a KD pane: snapping, the value
// label, locks in the main pane and a sub-pane, the read-outs at the cursor
// bar, and pictures of the window showing that moving and removing it leaves
// every pixel as it was.

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/osc/osc_panes.h"
#include "chart/osc/pane_fixture.h"
#include "chart/osc/sub_pane_frame.h"
#include "chart/osc/tec_pane.h"
#include "chart/shell/f_pan.h"
#include "chart/render/pane_paint.h"
#include "chart/shell/keyboard.h"
#include "chart/shell/pane_layout.h"
#include "chart/tools/cross_hair.h"
#include "common/format.h"
#include "common/numbers.h"
#include "support/data_folder.h"
#include "ui/canvas.h"
#include "ui_support/harness.h"

namespace {

using chart::tec_cell;

class CrossHair : public ui::test::WindowTest {
protected:
    CrossHair() {
        chart::register_sub_pane_engines();
        chart::ChartState& s = chart::chart_state();
        pane_test::set_view_and_desk(s, ui::RGB(100, 100, 100));
        pane_test::set_wave_bars(s, 200);
        s.first_bar = 130;
        s.cross_on = -1;
        s.cross_x = -80;
        s.cross_y.fill(-80);
        s.cursor_bar = 1;
        s.window_mark_x = -80;
        s.rev_on = -1;
        s.pane_scale[0] = 20;
        s.pane_base[0] = 40;
        folder.write_file("kd.inf", "\"9\",\"3\",\"3\",255,65280,1,2,3,16711680\r\n");
        s.tec_count = 1;
        s.tec_list_no[1] = 3;
        w.VScroll1.set_max(50);
        w.VScroll1.set_value(1);
        for (ui::Canvas* c : {&w.P_main_m, &w.P_d1_m, &w.P_d2_m, &w.P_d3_m, &w.P_d4_m})
            c->set_back_color(ui::colors::white);
        chart::draw_tec_pane(w, chart::chart_state(), 1);
    }
    ~CrossHair() override {
        chart::chart_state() = chart::ChartState{};
        app::shell() = app::ShellState{};
    }

    // The mouse x that lies over place p.
    double x_of_place(int p) const {
        const double P = 112.0 * chart::chart_state().bar_width;
        return w.P_main_m.width() - 80 - (p - 0.5) * P;
    }
    double move(double x, double y, int pane) {
        chart::move_cursor(w, x, y, pane);
        return y;
    }

    test_support::DataFolder folder{false};
    chart::f_pan w;
};

TEST_F(CrossHair, SnapsToBarCentresAndFormatsTheValue) {
    const chart::ChartState& s = chart::chart_state();
    const double W = w.P_main_m.width();
    // P = 140, B = 105: right of W - 80 is place 1, centred at W - 80 - 140 + 52.5.
    EXPECT_EQ(chart::cursor_place_at(s, W, W - 10), 1);
    EXPECT_EQ(chart::cursor_centre(s, W, 1), static_cast<int>(common::round_even(W - 80 - 140 + 52.5)));
    EXPECT_EQ(chart::cursor_place_at(s, W, W - 80 - 141), 2);

    struct Case {
        double v;
        const char* text;
    };
    for (const Case& c : {Case{1000, "1000.00"}, Case{1000.4, "1000"}, Case{0.5, ".50"}, Case{-0.25, "-.25"}})
        EXPECT_EQ(chart::cross_value_text(c.v), c.text) << c.v;

    // A move over place 3 of the main pane puts the lines on its centre.
    move(x_of_place(3), 2000, 0);
    const int xc = chart::cursor_centre(s, W, 3);
    EXPECT_EQ(s.cursor_bar, 3);
    EXPECT_EQ(s.cross_x, xc);
    for (int k = 0; k <= 4; ++k) EXPECT_EQ(w.Ln_v[k].x1(), xc);
    EXPECT_EQ(w.Ln_h[0].y1(), 2000);
    EXPECT_EQ(w.Ln_h[1].y1(), -80);
    EXPECT_EQ(w.L_cross[0].caption(), chart::cross_value_text((w.P_main_r.height() - 2000) / 20.0 + 40));
    EXPECT_TRUE(w.L_cross[0].visible());
    EXPECT_FALSE(w.L_cross[1].visible());

    // A place whose centre is at 50 or less moves no line, but the cursor
    // place follows the mouse.
    move(0, 2000, 0);
    EXPECT_EQ(s.cross_x, xc);
    EXPECT_EQ(w.Ln_v[2].x1(), xc);
    EXPECT_EQ(s.cursor_bar, static_cast<int>(std::floor((W - 80) / 140)) + 1);
}

TEST_F(CrossHair, MainPaneLockAndRestoredPrices) {
    chart::ChartState& s = chart::chart_state();
    s.lock_on[0] = -1;
    s.lock_mode[0] = 2;  // the high
    const double y = move(x_of_place(5), 700, 0);
    const float high = s.disp_series(196, chart::col::high);
    const double expected = w.P_main_r.height() - (high - 40.0) * 20;
    EXPECT_NEAR(y, expected, 1e-3);
    EXPECT_NEAR(w.Ln_h[0].y1(), expected, 1e-3);
    EXPECT_EQ(w.L_cross[0].caption(), chart::cross_value_text(high));
    EXPECT_EQ(w.L_tip[0].caption(), "鎖最高價");

    // With the restoration off, a bar from rev_bar on shows the stored price.
    s.lock_on[0] = 0;
    s.rev_on = 0;
    s.rev_gap = 1.5f;
    s.rev_bar = 100;
    move(x_of_place(5), w.P_main_r.height() - (101.2345 - 40) * 20, 0);
    EXPECT_EQ(w.L_cross[0].caption(), "99.73");
}

TEST_F(CrossHair, SubPaneLockSitsOnTheLineAndTheLegendShowsTheCursorBar) {
    chart::ChartState& s = chart::chart_state();
    s.right_blank = 2;
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    s.lock_on[1] = -1;
    s.lock_mode[1] = 2;  // the D line
    const chart::SubPane pane = *chart::sub_pane(w, chart::chart_state(), chart::chart_state(), 1);
    const chart::ValueScale v = chart::fixed_band(pane.H, pane.H1);
    const int n = static_cast<int>(tec_cell(s, 850, 0));
    for (int place : {1, 3, 4, 12, 70}) {
        SCOPED_TRACE(place);
        const double y = move(x_of_place(place), 400, 1);
        const int bar = std::min(s.end_bar + s.right_blank - place + 1, s.end_bar);
        const int row = n - (s.end_bar - bar);
        const float d = tec_cell(s, row, 1), k = tec_cell(s, row, 0);
        // The horizontal line is drawn where the engine drew the D line.
        EXPECT_NEAR(w.Ln_h[1].y1(), v.y(d), 0.01);
        EXPECT_EQ(s.cross_y[1], common::clng(y) - 20);
        EXPECT_EQ(w.L_tip[0].caption(), "鎖點2");
        EXPECT_EQ(w.L_cross[1].caption(), chart::cross_value_text((pane.H - y) / s.pane_scale[1] + s.pane_base[1]));
        // The legend shows the values at the bar under the cross-hair.
        const std::string k_text = "K3: " + common::format_number(k, "###0.00");
        const std::string d_text = "D3: " + common::format_number(d, "###0.00");
        EXPECT_EQ(w.L_d_data[1].caption().substr(0, k_text.size()), k_text);
        EXPECT_EQ(w.L_d_data[2].caption().substr(0, d_text.size()), d_text);
    }
    // A pane without rows keeps the mouse y.
    tec_cell(s, 850, 1) = 0;
    EXPECT_EQ(move(x_of_place(3), 400, 1), 400);
    // A zero scale reads out 0 instead of dividing.
    s.lock_on[1] = 0;
    s.pane_scale[1] = 0;
    move(x_of_place(3), 400, 1);
    EXPECT_EQ(w.L_cross[1].caption(), ".00");
}

// The main pane's value label follows the cursor down the right panel but
// never covers the fundamentals read-outs at its foot (外資持股 last), the
// line tool's hint below them, nor the panel's buttons (選擇策略 just above
// the read-outs): over them it stands just above them.
TEST_F(CrossHair, TheMainValueLabelLeavesTheFundamentalsAndButtonsReadable) {
    // The panes of a full-screen window, as the window opens them.
    app::shell().frame_w = 22000;
    app::shell().side_panel_w = 6900;
    app::shell().grid_area_h = 7000;
    app::shell().pan_area_h = 8000;
    chart::chart_state().pane_top = chart::pane_tops({1, 0.8f, 0.7f, 0.6f, 0.5f}, 7000, 8000);
    chart::P_main_r_Paint(w, chart::chart_state());
    ui::test::click(w.C_line);  // its hint: 可按住CTRL,再點 / 滑鼠左鍵,進行鎖點 / 切換
    const auto rect = [](const ui::Control& c) { return QRectF(c.left(), c.top(), c.width(), c.height()); };
    const ui::Control* kept[] = {&w.L_stk_num, &w.L_eps,  &w.L_mon_incm, &w.L_net_val, &w.L_f_rate, &w.L_ips,
                                 &w.L_t6,      &w.Cb_t6,  &w.C_prg1_t,   &w.C_prg1,    &w.C_prg1_s, &w.C_prg1_c,
                                 &w.C_chgstk,  &w.C_main, &w.L_tip[0],   &w.L_tip[1],  &w.L_tip[2]};
    ASSERT_TRUE(w.L_f_rate.visible());
    for (const ui::Label& tip : w.L_tip) {
        ASSERT_TRUE(tip.visible());
        ASSERT_GT(tip.top(), w.L_f_rate.top());  // below the read-outs
    }
    ASSERT_EQ(w.L_tip[0].caption(), "可按住CTRL,再點");
    ASSERT_TRUE(w.C_prg1_s.visible());
    const double H = w.P_main_r.height();
    ASSERT_GT(H, w.L_f_rate.top() + w.L_f_rate.height());
    // The cursor tops at which the label would cover nothing.
    const auto free_at = [&](double top) {
        const QRectF at(w.L_cross[0].left(), top, w.L_cross[0].width(), w.L_cross[0].height());
        for (const ui::Control* c : kept)
            if (at.intersects(rect(*c))) return false;
        return true;
    };
    int followed = 0, lifted = 0;
    for (double y = 100; y < H; y += 20) {
        move(x_of_place(3), y, 0);
        const QRectF label = rect(w.L_cross[0]);
        for (const ui::Control* c : kept)
            EXPECT_FALSE(label.intersects(rect(*c))) << "cursor at " << y << ", " << c->name();
        if (free_at(y - 80)) {
            EXPECT_NEAR(w.L_cross[0].top(), y - 80, 15) << y;
            ++followed;
        } else {
            EXPECT_LT(w.L_cross[0].top(), y - 80) << y;
            ++lifted;
        }
    }
    EXPECT_GT(followed, 0);
    EXPECT_GT(lifted, 0);
    // Over 選擇策略 the label stands above the stop-loss and program controls
    // (停損管控 first); over the read-outs too, as those controls stand right
    // above them.
    for (const double y : {w.C_prg1_s.top() + 100, w.L_f_rate.top() + 100, w.L_tip[1].top() + 100}) {
        move(x_of_place(3), y, 0);
        EXPECT_NEAR(w.L_cross[0].top() + w.L_cross[0].height(), w.L_t6.top(), 15) << y;
    }
}

// In the top quarter of the main pane the value label stands where the
// main-chart legend's boxes are (empty while no legend is shown): the label
// shows over them, as the picture of the window shows.
TEST_F(CrossHair, TheMainValueLabelShowsOverTheLegendBoxesAtTheTop) {
    // The panes and the side column of a full-screen window.
    app::shell().frame_w = 22000;
    app::shell().side_panel_w = 6900;
    app::shell().grid_area_h = 7000;
    app::shell().pan_area_h = 8000;
    chart::chart_state().pane_top = chart::pane_tops({1, 0.8f, 0.7f, 0.6f, 0.5f}, 7000, 8000);
    chart::P_mid_Paint(w, chart::chart_state());
    chart::P_main_r_Paint(w, chart::chart_state());
    w.move(0, 0, 22000, 10500);
    const auto rect_in_window = [this](const ui::Control& c) {
        return QRect(c.widget()->mapTo(w.client_widget(), QPoint(0, 0)), c.widget()->size());
    };
    for (const double y : {200.0, 500.0, 900.0, 1500.0}) {
        move(x_of_place(3), y, 0);
        const ui::Label& label = w.L_cross[0];
        ASSERT_TRUE(label.visible());
        const QRect at = rect_in_window(label);
        bool over_a_box = false;
        for (int k = 1; k <= 7; ++k)
            over_a_box = over_a_box || (w.L_main_data[k].visible() && at.intersects(rect_in_window(w.L_main_data[k])));
        ASSERT_TRUE(over_a_box) << y;
        // Every pixel of the label's text shows in the window's picture.
        const QImage own = label.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage shown = w.snapshot().image().copy(at).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(own.size(), shown.size());
        // The text's solid pixels (dark on the label's light face; its
        // smoothed edges blend with what lies under it).
        int text = 0, hidden = 0;
        for (int py = 0; py < own.height(); ++py)
            for (int px = 0; px < own.width(); ++px) {
                if (qGray(own.pixel(px, py)) >= 64) continue;
                ++text;
                hidden += qGray(shown.pixel(px, py)) >= 96;
            }
        EXPECT_GT(text, 20) << y;
        EXPECT_EQ(hidden, 0) << "cursor at " << y << ", label " << label.caption() << ", of " << text;
    }
}

// The sample desk paints the main pane black and the side boxes light grey:
// the cross-hair's lines show on both, as on any other pane colour (the
// lines of every pane are made alike).
TEST_F(CrossHair, LinesShowOnTheDeskColoursOfThePanes) {
    chart::ChartState& s = chart::chart_state();
    w.move(0, 0, 16000, 10500);
    struct Case {
        ui::Color back;
    } cases[] = {{ui::colors::black}, {ui::RGB(224, 224, 224)}, {ui::RGB(128, 0, 0)}};
    for (const Case& k : cases) {
        w.P_main_m.set_back_color(k.back);
        w.P_main_m.cls();
        move(x_of_place(20), 2500, 0);
        const QImage shown = w.snapshot().image();
        // The pixels on and within two of the point, in the window's picture.
        const auto around = [&](ui::Canvas& pane, double x, double y) {
            const QPoint origin = pane.widget()->mapTo(w.client_widget(), QPoint(0, 0));
            std::vector<QColor> out;
            for (int dx = -2; dx <= 2; ++dx)
                for (int dy = -2; dy <= 2; ++dy)
                    out.emplace_back(shown.pixel(origin.x() + pane.pixel_x(x) + dx, origin.y() + pane.pixel_y(y) + dy));
            return out;
        };
        const auto b = static_cast<std::uint32_t>(k.back);
        const QColor back(int(b & 0xFF), int(b >> 8 & 0xFF), int(b >> 16 & 0xFF));
        const auto far = [&](const std::vector<QColor>& pixels) {
            for (const QColor& c : pixels)
                if (std::abs(c.red() - back.red()) + std::abs(c.green() - back.green()) +
                        std::abs(c.blue() - back.blue()) >=
                    192)
                    return true;
            return false;
        };
        const double xc = s.cross_x;
        EXPECT_TRUE(far(around(w.P_main_m, xc, 4000))) << "vertical line, main pane, back " << k.back;
        EXPECT_TRUE(far(around(w.P_main_m, 3000, s.cross_y[0]))) << "horizontal line, back " << k.back;
    }
}

TEST_F(CrossHair, MovingAndRemovingLeavesEveryPixelAsItWas) {
    chart::ChartState& s = chart::chart_state();
    // 850 places across the pane.
    s.bar_width = 0.1f;
    pane_test::set_wave_bars(s, 900);
    s.first_bar = 50;
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    chart::cross_hair_off(w);
    w.move(0, 0, 16000, 10500);
    const QImage before = w.snapshot().image();
    const QImage main_before = w.P_main_m.backing_image().copy();
    const QImage right_before = w.P_main_r.backing_image().copy();
    const QImage d1_before = w.P_d1_m.backing_image().copy();

    s.window_mark_on = -1;
    s.pq_on = -1;
    for (int place = 1; place <= 850; ++place) move(x_of_place(place), 1000 + place, place % 2 ? 0 : 1);
    move(x_of_place(300), 2500, 0);
    const int xc = s.cross_x;

    // The picture with the cross-hair: its vertical line on the main pane.
    const std::string dir = QCoreApplication::applicationDirPath().toStdString();
    ASSERT_TRUE(ui::test::save_png(w, dir + "/cross_hair_window.png"));
    const QImage during = w.snapshot().image();
    const QPoint main = w.P_main_m.widget()->mapTo(w.client_widget(), QPoint(0, 0));
    const int lx = main.x() + w.P_main_m.pixel_x(xc);
    const int ly = main.y() + w.P_main_m.pixel_y(4000);
    bool line_seen = false;
    for (int dx = -1; dx <= 1; ++dx) line_seen = line_seen || during.pixel(lx + dx, ly) != before.pixel(lx + dx, ly);
    EXPECT_TRUE(line_seen);

    // The panes were never repainted: only the XOR marks differ, and drawing
    // them once more (as switching them off does) gives the pane back.
    EXPECT_TRUE(w.P_d1_m.backing_image() == d1_before);
    EXPECT_FALSE(w.P_main_m.backing_image() == main_before);
    w.P_main_m.set_draw_mode(ui::DrawMode::xor_pen);
    w.P_main_m.line(s.window_mark_x, 300, s.window_mark_x, w.P_main_m.height() - 300, ui::colors::white);
    w.P_main_m.set_draw_mode(ui::DrawMode::copy_pen);
    EXPECT_TRUE(w.P_main_m.backing_image() == main_before);
    w.P_main_r.set_draw_mode(ui::DrawMode::xor_pen);
    w.P_main_r.line(550, s.pq_line_y, w.P_main_r.width() - 30, s.pq_line_y, ui::colors::white);
    w.P_main_r.set_draw_mode(ui::DrawMode::copy_pen);
    EXPECT_TRUE(w.P_main_r.backing_image() == right_before);

    chart::cross_hair_off(w);
    EXPECT_EQ(s.cursor_bar, 1);
    const QImage after = w.snapshot().image();
    ASSERT_EQ(after.size(), before.size());
    int differing = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) differing += after.pixel(x, y) != before.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

}  // namespace
