// The carousel (C_loop, Timer3) and the tool buttons of the chart window:
// the sub-pane count, the indicator-settings tabs and the list windows.

#include <gtest/gtest.h>

#include "chart/chart_window_test.h"

#include <string>

#include "app/shell_state.h"
#include "chart/chart_access.h"
#include "chart/chart_state.h"
#include "chart/shell/carousel.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/tool_buttons.h"
#include "chart/windows.h"
#include "common/stock_list.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/palette.h"
#include "ui_support/harness.h"

namespace {

class ChartTools : public ChartWindowTest {
protected:
    ChartTools() { add_two_stocks(); }
};

TEST(CarouselSeconds, Answers) {
    struct Row {
        const char* answer;
        int seconds;
        bool cancelled;
        bool refused;
    };
    const Row rows[] = {
        {"5", 5, false, false}, {"32", 32, false, false}, {"33", 0, false, true}, {"abc", 0, false, true},
        {"0", 0, false, true},  {"-3", 0, false, true},   {"", 0, true, false},   {" 7 ", 7, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.answer);
        const auto a = chart::read_carousel_seconds(r.answer);
        EXPECT_EQ(a.seconds, r.seconds);
        EXPECT_EQ(a.cancelled, r.cancelled);
        EXPECT_EQ(!a.problem.empty(), r.refused);
    }
}

TEST_F(ChartTools, CarouselRefusesAnEmptyList) {
    chart::f_pan& w = open();
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_loop);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "股票暫存區沒有任何股票資料!!");
    EXPECT_FALSE(w.Timer3.running());
    EXPECT_TRUE(ui::test::inputs().empty());
}

TEST_F(ChartTools, CarouselStartsOnFiveSecondsRefusesBadAnswersAndStopsOnASecondClick) {
    chart::f_pan& w = open();
    auto& list = common::stock_list();
    list.stk_list[1] = "1101  台泥";
    list.stk_list[2] = "2330  台積電";

    for (const char* bad : {"33", "abc"}) {
        ui::test::answer_next_input(bad);
        ui::test::answer_next_message(ui::Button::ok);
        ui::test::click(w.C_loop);
        EXPECT_FALSE(w.Timer3.running()) << bad;
        EXPECT_EQ(w.C_loop.back_color(), ui::colors::button_face) << bad;
        EXPECT_EQ(chart::chart_state().ai_run_on, 0);
    }
    ui::test::answer_next_input("");  // cancelled: no message
    ui::test::click(w.C_loop);
    EXPECT_EQ(ui::test::messages().size(), 2u);

    ui::test::answer_next_input("5");
    ui::test::click(w.C_loop);
    EXPECT_EQ(ui::test::inputs().back().prompt, "輪播秒數");
    EXPECT_EQ(ui::test::inputs().back().default_text, "5");
    EXPECT_TRUE(w.Timer3.running());
    EXPECT_EQ(w.Timer3.interval(), 5000);
    EXPECT_EQ(w.C_loop.back_color(), ui::RGB(255, 255, 100));
    EXPECT_EQ(chart::chart_state().ai_run_on, -1);

    // Each tick shows the next entry of the list.
    w.Timer3.tick();
    EXPECT_EQ(chart::chart_state().cur_stk.substr(0, 4), "1101");
    w.Timer3.tick();
    EXPECT_EQ(chart::chart_state().cur_stk.substr(0, 4), "2330");
    w.Timer3.tick();
    EXPECT_EQ(chart::chart_state().cur_stk.substr(0, 4), "1101");

    const auto asked = ui::test::inputs().size();
    ui::test::click(w.C_loop);
    EXPECT_FALSE(w.Timer3.running());
    EXPECT_EQ(ui::test::inputs().size(), asked);
    EXPECT_EQ(chart::chart_state().ai_run_on, 0);
}

// The AI run's carousel, as the AI selection window starts and stops it.
TEST_F(ChartTools, AiCarouselStartsAndStopsTheWindowsTimer) {
    chart::set_ai_carousel(true, 2000);  // no chart window: nothing
    chart::f_pan& w = open();
    chart::set_ai_carousel(true, 2000);
    EXPECT_TRUE(w.Timer3.running());
    EXPECT_EQ(w.Timer3.interval(), 2000);
    EXPECT_EQ(w.C_loop.back_color(), ui::colors::lamp_yellow);
    chart::set_ai_carousel(false);
    EXPECT_FALSE(w.Timer3.running());
    EXPECT_EQ(w.C_loop.back_color(), ui::colors::button_face);
}

TEST_F(ChartTools, SubPaneCountButtonsAndBox) {
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();
    s.tec_count = 10;
    s.tec_pane_count = 4;
    app::shell().pan_command.clear();
    ui::test::click(w.C_tec_add);
    EXPECT_EQ(s.tec_pane_count, 4);
    EXPECT_EQ(app::shell().pan_command, "");

    s.cross_x = 500;
    ui::test::click(w.C_tec_sub);
    EXPECT_EQ(s.tec_pane_count, 3);
    EXPECT_EQ(w.T_tec_num.text(), "3");
    EXPECT_EQ(w.VScroll1.max(), 8);
    EXPECT_EQ(app::shell().pan_command, "chg_tec");
    EXPECT_EQ(s.cross_x, -80);

    app::shell().pan_command.clear();
    w.T_tec_num.set_text("10");
    EXPECT_EQ(s.tec_pane_count, 3);
    w.T_tec_num.set_text("3");
    EXPECT_EQ(app::shell().pan_command, "");
    w.T_tec_num.set_text("2");
    EXPECT_EQ(s.tec_pane_count, 2);
    EXPECT_EQ(app::shell().pan_command, "chg_tec");

    s.tec_pane_count = 0;
    app::shell().pan_command.clear();
    ui::test::click(w.C_tec_sub);
    EXPECT_EQ(s.tec_pane_count, 0);
    EXPECT_EQ(app::shell().pan_command, "");
}

TEST_F(ChartTools, SubPaneButtonOpensTheTabOfItsIndicator) {
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();
    s.tec_list_no[6] = 9;
    s.tec_page_map[9] = 11;
    s.tec_list_no[7] = 2;   // the institutional tab ...
    s.tec_list_seq[7] = 5;  // ... of a margin indicator
    s.tec_page_map[2] = 3;
    w.VScroll1.set_max(20);
    w.VScroll1.set_value(5);
    ui::test::click(w.C_d2);
    EXPECT_EQ(s.tec_setup_item, 11);
    EXPECT_EQ(chart::tec_tab_of_pane(s, 5, 3), 4);
    EXPECT_EQ(s.key_poll_on, -1);
}

TEST(ListButtons, EachClosesTheOthersOfItsRow) {
    const auto& ai = chart::list_button("C_program");
    EXPECT_EQ(ai.opens, "F_ai");
    EXPECT_NE(std::find(ai.closes.begin(), ai.closes.end(), "F_ai2"), ai.closes.end());
    const auto& sig = chart::list_button("C_sig");
    EXPECT_EQ(std::find(sig.closes.begin(), sig.closes.end(), "F_ai"), sig.closes.end());
    EXPECT_EQ(sig.x_px, 118);
}

template <int N>
class ListWindow : public ui::Form {
public:
    ListWindow() : ui::Form(name()) {}
    static const char* name() {
        static const char* names[] = {"F_signal", "F_ai", "F_ai2"};
        return names[N];
    }
};

TEST_F(ChartTools, ListButtonsCloseTheOtherListsAndOpenTheirOwnOnTop) {
    ui::register_form<ListWindow<0>>("F_signal");
    ui::register_form<ListWindow<1>>("F_ai");
    ui::register_form<ListWindow<2>>("F_ai2");
    chart::f_pan& w = open();
    ui::show_form("F_ai2");
    ui::show_form("F_signal");

    ui::test::click(w.C_program);
    EXPECT_FALSE(ui::is_form_loaded("F_ai2"));
    EXPECT_FALSE(ui::is_form_loaded("F_signal"));
    ASSERT_TRUE(ui::is_form_loaded("F_ai"));
    EXPECT_TRUE(ui::find_form("F_ai")->topmost());
    EXPECT_DOUBLE_EQ(ui::find_form("F_ai")->left(), 115 * 15);

    ui::test::click(w.C_sig);  // does not close the AI lists
    EXPECT_TRUE(ui::is_form_loaded("F_ai"));
    EXPECT_TRUE(ui::is_form_loaded("F_signal"));
}

TEST_F(ChartTools, LineColourFromTheColourDialog) {
    chart::f_pan& w = open();
    const ui::Color before = w.C_color.back_color();
    ui::test::answer_next_color(std::nullopt);
    ui::test::click(w.C_color);
    EXPECT_EQ(w.C_color.back_color(), before);
    ui::test::answer_next_color(ui::RGB(10, 20, 30));
    ui::test::click(w.C_color);
    EXPECT_EQ(w.C_color.back_color(), ui::RGB(10, 20, 30));
}

}  // namespace
