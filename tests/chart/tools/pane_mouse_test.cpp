// The mouse on the chart's panes: the scroll drag's arithmetic, fib.inf and
// the Fibonacci day marks, lock clicks, the history range handed to the
// comparison window (at most 10 bars), the range tools outside the day
// period, and the user's exit line from a double click.

#include <gtest/gtest.h>

#include <string>

#include "app/shell_state.h"
#include "chart/render/chart_helpers.h"
#include "chart/strategy_marks/exit_walks.h"
#include "chart/tools/pane_mouse.h"
#include "chart/tools/tools_fixture.h"
#include "common/dates.h"
#include "support/temp_dir.h"
#include "ui/dialogs.h"

namespace {

using chart::ChartState;

TEST(DragScroll, WholePitchesWithinTheBounds) {
    struct Case {
        const char* what;
        int end_bar, right_blank, d;
        bool moved;
        int want_end, want_blank;
    };
    // bar_width 1.25: the pitch rounds to 140; 50 / 1.25 = 40 blank places.
    const Case cases[] = {
        {"shorter than a pitch", 100, 4, -139, false, 100, 4},
        {"1.5 pitches left: 2 later bars", 100, 4, -210, true, 102, 4},
        {"1.5 pitches right: 1 earlier bar, blank places first", 100, 4, 210, true, 100, 3},
        {"right past the blank places", 100, 2, 700, true, 97, 0},
        {"right with no blank place", 100, 0, 700, true, 95, 0},
        {"not below bar 15", 18, 0, 1400, true, 15, 0},
        {"left past the last bar fills blank places", 118, 0, -1400, true, 120, 8},
        {"at most 40 blank places", 120, 38, -1400, true, 120, 40},
    };
    for (const Case& c : cases) {
        ChartState s;
        s.bar_width = 1.25f;
        s.last_bar = 120;
        s.end_bar = c.end_bar;
        s.right_blank = c.right_blank;
        EXPECT_EQ(chart::drag_scroll(s, c.d), c.moved) << c.what;
        EXPECT_EQ(s.end_bar, c.want_end) << c.what;
        EXPECT_EQ(s.right_blank, c.want_blank) << c.what;
    }
}

TEST(FibMarks, SettingsFileAndMarks) {
    test_support::TempDir dir;
    const chart::FibSettings defaults;
    const auto missing = chart::read_fib_settings(dir.path() / "fib.inf");
    EXPECT_FALSE(missing.complete);
    EXPECT_EQ(missing.days, defaults.days);

    // A short file: its values, then the defaults.
    const auto shortf = dir.write("short.inf", "1\r\n4\r\n9\r\n");
    const auto part = chart::read_fib_settings(shortf);
    EXPECT_FALSE(part.complete);
    EXPECT_EQ(part.days[0], 1);
    EXPECT_EQ(part.days[2], 9);
    EXPECT_EQ(part.days[3], defaults.days[3]);
    EXPECT_EQ(part.colors, defaults.colors);

    std::string full;
    for (int d = 1; d <= 16; ++d) full += std::to_string(d * 100) + "\r\n";
    full += "255\r\n65280\r\n";
    const auto fullf = dir.write("full.inf", full);
    const auto all = chart::read_fib_settings(fullf);
    EXPECT_TRUE(all.complete);
    EXPECT_EQ(all.days[15], 1600);
    EXPECT_EQ(all.colors[1], 65280);

    // Counts 1 and 5 from bar 3000; 1500 reaches past row 3999 forwards and
    // below row 1 backwards.
    ChartState s;
    s.disp_series(10, chart::col::marker) = 7;
    s.fib_days.fill(5);
    s.fib_days[0] = 1;
    s.fib_days[1] = 1500;
    chart::mark_fib_days(s, 3000);
    EXPECT_EQ(s.disp_series(3000, chart::col::marker), 1);
    EXPECT_EQ(s.disp_series(3004, chart::col::marker), 5);
    EXPECT_EQ(s.disp_series(2996, chart::col::marker), 5);
    EXPECT_EQ(s.disp_series(1501, chart::col::marker), 1500);
    EXPECT_EQ(s.disp_series(4499, chart::col::marker), 0);
    EXPECT_EQ(s.disp_series(10, chart::col::marker), 0);
    chart::mark_fib_days(s, 100);
    EXPECT_EQ(s.disp_series(1599, chart::col::marker), 1500);
}

class PaneMouse : public ChartTools {};

TEST_F(PaneMouse, AFibonacciClickWithoutItsFileMarksTheDefaultsAndWarns) {
    auto& w = open();
    ui::test::click(w.C_fib);
    ASSERT_EQ(s().fib_on, -1);
    ui::test::answer_next_message(ui::Button::ok);
    click_at(w.P_main_m, x_of_bar(w, 50), 1000);
    EXPECT_EQ(s().fib_base, 50);
    EXPECT_EQ(s().disp_series(50, chart::col::marker), 1);
    EXPECT_EQ(s().disp_series(54, chart::col::marker), 5);
    EXPECT_EQ(s().disp_series(46, chart::col::marker), 5);
    EXPECT_EQ(s().fib_on, 0);
    EXPECT_EQ(s().cross_on, 0);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_NE(ui::test::messages()[0].text.find("fib.inf"), std::string::npos);
}

TEST_F(PaneMouse, LockClicksStepThroughTheValuesOfEachPane) {
    auto& w = open();
    ui::test::click(w.C_cross);
    for (int k = 1; k <= 4; ++k) {
        click_at(w.P_main_m, x_of_bar(w, 70), 1000, ui::mouse_left, 2);
        EXPECT_EQ(s().lock_on[0], -1) << k;
        EXPECT_EQ(s().lock_mode[0], k);
    }
    click_at(w.P_main_m, x_of_bar(w, 70), 1000, ui::mouse_left, 2);
    EXPECT_EQ(s().lock_on[0], 0);
    EXPECT_EQ(s().lock_mode[0], 0);
    EXPECT_EQ(w.L_tip[0].caption(), "取消鎖點");

    // A sub-pane with two lines: the third Ctrl-click ends its lock.
    s().pane_tec[1] = 2;
    for (int k = 1; k <= 3; ++k) ui::test::mouse_down(w.P_d1_m, x_of_bar(w, 70), 300, ui::mouse_left, 2);
    EXPECT_EQ(s().lock_on[1], 0);
    EXPECT_EQ(s().lock_mode[1], 0);
}

TEST_F(PaneMouse, AHistoryRangeOfTenBarsOpensTheComparisonAndElevenAreRefused) {
    stand_in("F_hist_result");
    common::stock_list().stk_list[0] = "000  加權指數";
    auto& w = open();
    ui::test::click(w.C_hist);
    ASSERT_EQ(s().hist_on, -1);
    auto drag = [&](int from, int to) {
        ui::test::mouse_move(w.P_main_m, x_of_bar(w, from), 1000, 0);
        ui::test::mouse_down(w.P_main_m, x_of_bar(w, from), 1000);
        ui::test::mouse_move(w.P_main_m, x_of_bar(w, to), 1000);
        ui::test::mouse_up(w.P_main_m, x_of_bar(w, to), 1000);
    };
    const std::string d60 = *common::date_key_from_number(static_cast<int>(s().disp_series(60, chart::col::date)));
    const std::string d69 = *common::date_key_from_number(static_cast<int>(s().disp_series(69, chart::col::date)));

    drag(69, 60);  // right to left
    EXPECT_EQ(app::shell().range_bars, 10);
    EXPECT_EQ(app::shell().range_dates[0], d60);
    EXPECT_EQ(app::shell().range_dates[1], d69);
    EXPECT_TRUE(ui::is_form_loaded("F_hist_result"));
    ui::unload_form("F_hist_result");

    ui::test::answer_next_message(ui::Button::ok);
    drag(59, 69);
    EXPECT_EQ(app::shell().range_bars, 11);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "K線數目需小於10");
    EXPECT_FALSE(ui::is_form_loaded("F_hist_result"));
    EXPECT_EQ(s().hist_on, -1);  // the tool stays on for the next range
    EXPECT_EQ(w.L_tip[0].caption(), "歷史比對");
}

TEST_F(PaneMouse, OutsideTheDayPeriodARangeToolTakesNoPress) {
    common::stock_list().stk_list[0] = "000  加權指數";
    auto& w = open();
    ui::test::click(w.C_pq);
    s().period_mode = 2;
    s().main_drag_on = 0;
    ui::test::mouse_down(w.P_main_m, x_of_bar(w, 70), 1000);
    EXPECT_EQ(s().pq_sel_on, 0);
    EXPECT_EQ(s().main_drag_on, 0);
}

TEST_F(PaneMouse, ADoubleClickDrawsTheUsersExitLineOnlyWithTheCrossHair) {
    stand_in("F_outline");
    auto& w = open();
    ui::test::double_click(w.P_main_m);  // no cross-hair: no dialog
    EXPECT_TRUE(ui::test::modal_windows().empty());

    ui::test::click(w.C_cross);
    ui::test::mouse_move(w.P_main_m, x_of_bar(w, kBars), 1000, 0);
    ASSERT_EQ(s().end_bar + s().right_blank - s().cursor_bar + 1, kBars);
    ui::test::on_modal("F_outline", [](ui::Form& f) {
        chart::chart_state().outline_ok = -1;
        chart::chart_state().outline_side = 1;
        f.unload();
    });
    w.P_main_m.set_recording(true);
    w.P_main_m_DblClick();
    // Entered on the last visible bar: the start level 0.99 x low is listed.
    ASSERT_EQ(s().long_exit_count, 1);
    EXPECT_EQ(s().long_exits[1], static_cast<float>(0.99 * s().disp_series(kBars, chart::col::low)));
    EXPECT_EQ(s().outline_ok, 0);
    bool arrow = false;
    for (const auto& r : w.P_main_m.records())
        if (r.op == ui::DrawOp::print && r.text == "▲") arrow = true;
    EXPECT_TRUE(arrow);

    // Cancelled: nothing is added.
    ui::test::on_modal("F_outline", [](ui::Form& f) { f.unload(); });
    w.P_main_m_DblClick();
    EXPECT_EQ(s().long_exit_count, 1);
}

TEST(ManualExitWalk, FloorsCapsAndTheFirstBar) {
    using chart::strategy_marks::ExitMember;
    // 60 % up: 0.995 - (0.02 + 0.15 x 0.56) = 0.891.
    EXPECT_EQ(chart::strategy_marks::exit_factor(true, 0.6f, ExitMember::manual, false), 0.925f);
    EXPECT_NEAR(chart::strategy_marks::exit_factor(true, 0.6f, ExitMember::manual, true), 0.891f, 1e-6);
    EXPECT_EQ(chart::strategy_marks::exit_factor(false, 0.6f, ExitMember::manual, false), 1.075f);
    EXPECT_EQ(chart::strategy_marks::exit_factor(true, 0.6f, ExitMember::strategy, false), 0.95f);

    // A long entry whose next close breaks the line: the user's walk ends
    // there, the strategy's skips that first test.
    ChartState s;
    const float rows[][5] = {{0, 0, 0, 0, 0}, {100, 101, 99, 100, 1000}, {95, 96, 90, 91, 1000}, {91, 92, 90, 91, 900}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c < 5; ++c) s.disp_series(r, c == 4 ? chart::col::volume : c + 1) = rows[r][c];
    s.last_bar = 3;
    const auto bars = chart::disp_bars(s);
    const auto manual =
        chart::strategy_marks::walk_exit(bars, {.member = ExitMember::manual, .e0 = 1, .dir = 1, .end_bar = 3});
    const auto strategy =
        chart::strategy_marks::walk_exit(bars, {.member = ExitMember::strategy, .e0 = 1, .dir = 1, .end_bar = 3});
    EXPECT_EQ(manual.end, 2);
    EXPECT_EQ(strategy.end, 3);

    // A short line over prices above 9999 is never capped.
    ChartState hi;
    for (int r = 1; r <= 12; ++r) {
        const float p = 20000 - 100.0f * r;
        hi.disp_series(r, chart::col::open) = p;
        hi.disp_series(r, chart::col::high) = p + 50;
        hi.disp_series(r, chart::col::low) = p - 50;
        hi.disp_series(r, chart::col::close) = p;
        hi.disp_series(r, chart::col::volume) = 1000;
    }
    hi.last_bar = 12;
    const auto walk = chart::strategy_marks::walk_exit(
        chart::disp_bars(hi), {.member = ExitMember::manual, .e0 = 1, .dir = -1, .end_bar = 12});
    EXPECT_EQ(walk.end, 13);
    EXPECT_GT(walk.last_level, 10000);
}

}  // namespace
