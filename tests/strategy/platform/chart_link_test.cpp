// The platform's run for the chart window: through the chart's program host
// it loads the stock up to the chart's last bar, runs the program with the
// chart's geometry and hands the output to the chart; the scan universe, the
// last scan's hits and the back-test area stay as they were.

#include "strategy/platform/chart_link.h"

#include <gtest/gtest.h>

#include "chart/chart_state.h"
#include "chart/shell/f_pan.h"
#include "strategy/platform/platform_window.h"
#include "strategy/program/token.h"
#include "support/data_folder.h"
#include "ui_support/harness.h"

using namespace strategy::platform;

namespace {

class ChartLinkTest : public ui::test::WindowTest {
protected:
    test_support::DataFolder folder;
    ChartLinkTest() {
        chart::chart_state() = chart::ChartState{};
        register_windows();
    }
    ~ChartLinkTest() override {
        chart::chart_state() = chart::ChartState{};
        chart::program_host() = chart::ProgramHost{};
    }
};

TEST_F(ChartLinkTest, AChartRunFillsTheResultBlockAndLeavesThePlatformAsItWas) {
    EXPECT_FALSE(chart::program_platform_open());
    Multi6Platform::request_quiet_start();
    auto& w = static_cast<Multi6Platform&>(ui::show_form("F_multi6"));
    w.Timer3.tick();
    ASSERT_TRUE(chart::program_platform_open());

    // The universe holds 2330 with three bars of its own; the database has
    // eight days up to 1070614 (ROC 107: key letter A).
    fill_list({"2330"}, ListKind::first, w.engine.universe);
    for (int r = 0; r < 3; ++r) w.engine.store.rows[1].day.append({1070501 + r, 0, 50, 51, 49, 50, 0, 100});
    folder.add_stock("2330", "台積電");
    std::vector<test_support::day_bar> days;
    for (int r = 0; r < 8; ++r) {
        const double c = 10 + r;
        days.push_back({"A7060" + std::to_string(r + 2), c, c + 1, c - 1, c, 100});
    }
    folder.add_day_bars("2330", days);
    w.engine.hit_count = 4;
    w.engine.list_count = 4;
    w.MSF1.set_rows(3);

    // A marker on every bar, a line in sub-pane 1 showing value K, a text.
    std::vector<std::string> joined;
    for (const std::vector<std::string>& l : std::vector<std::vector<std::string>>{
             {"024UO255"}, {"2100/10/0/-1/12/0/2/0/255/1/1/1/K"}, {"2150/10/12/1/0/ABC/Arial/255/1"}})
        joined.push_back(strategy::join_line_tokens(l));
    w.state.program = strategy::Program(joined);
    const std::uint64_t stamp = chart::program_host().stamp();

    chart::f_pan pan;
    chart::ProgramRunInputs in{3, "A70608", 8};
    chart::ProgramGeometry g;
    g.chart_bar_w = 1;
    g.chart_bar_step = 112;
    g.chart_prc_scale = 100;
    g.chart_main_h = 5000;
    g.chart_main_w = 10080;
    g.chart_pane_h = 1000;
    chart::program_host().run("2330", in, g, pan);

    const chart::ChartState& s = chart::chart_state();
    ASSERT_EQ(s.sig_count, 5);  // the three bars, the one before and the last: 1070604 .. 1070608
    EXPECT_EQ(s.sig_dates.front(), "1070604");
    EXPECT_EQ(s.sig_dates.back(), "1070608");
    EXPECT_EQ(s.sig_marks.front(), "UO");
    EXPECT_EQ(pan.script_chart_flags, (std::array<int, 4>{0, 10, 0, 0}));
    EXPECT_EQ(s.show_val_names[3], "K");
    EXPECT_FLOAT_EQ(s.show_vals[3][0], 10);
    const auto& text = s.draw_obj_buf[1].back();
    ASSERT_EQ(text[0], 215);
    EXPECT_EQ(s.draw_obj_aux[static_cast<std::size_t>(text[5])], "Arial");
    EXPECT_EQ(s.draw_obj_aux[static_cast<std::size_t>(text[6])], "ABC");

    // The platform as it was.
    EXPECT_EQ(w.engine.store.rows[1].day.size(), 3);
    EXPECT_EQ(w.engine.hit_count, 4);
    EXPECT_EQ(w.engine.list_count, 4);
    EXPECT_EQ(w.MSF1.rows(), 3);
    EXPECT_EQ(w.state.run_flag, 0);

    // The program's stamp follows its text.
    w.state.program = strategy::Program(std::vector<std::string>{joined[0]});
    EXPECT_NE(chart::program_host().stamp(), stamp);

    // While a scan runs the chart gets no output (no stale drawings of
    // another stock).
    w.state.run_flag = -1;
    chart::program_host().run("2330", in, g, pan);
    EXPECT_EQ(s.sig_count, 0);
    EXPECT_EQ(pan.script_chart_flags, (std::array<int, 4>{0, 0, 0, 0}));
    w.state.run_flag = 0;

    // A program the checks refuse draws nothing; a hidden program with an
    // outside action asks once, then runs at every change of the view.
    w.state.program = strategy::Program(std::vector<std::string>{strategy::join_line_tokens({"006", "024UO255"})});
    ui::test::answer_next_message(ui::Button::ok);
    chart::program_host().run("2330", in, g, pan);
    EXPECT_EQ(ui::test::messages().back().title, "語法錯誤");
    EXPECT_EQ(s.sig_count, 0);
    w.state.program = strategy::Program(std::vector<std::string>{"024UO255", "129gone.txt"});
    w.state.prg_hidden = -1;
    ui::test::answer_next_message(ui::Button::yes);
    chart::program_host().run("2330", in, g, pan);
    const std::size_t asked = ui::test::messages().size();
    EXPECT_EQ(ui::test::messages().back().buttons, ui::Buttons::yes_no);
    EXPECT_EQ(s.sig_count, 5);
    chart::program_host().run("2330", in, g, pan);
    EXPECT_EQ(ui::test::messages().size(), asked);
    EXPECT_EQ(s.sig_count, 5);
    w.state.prg_hidden = 0;

    ui::unload_form("F_multi6");
    EXPECT_FALSE(chart::program_platform_open());
}

}  // namespace
