// The chart window as the user sees it: the key-info panel in front of the
// main pane, the legend's averages at the cursor's bar, one bar back on a
// short series and the AO pane without its settings file.

#include <gtest/gtest.h>

#include <QPoint>
#include <QWidget>

#include <string>
#include <vector>

#include "chart/osc/sub_pane_frame.h"
#include "chart/render/redraw.h"
#include "chart/tools/pane_mouse.h"
#include "chart/tools/tools_fixture.h"
#include "common/format.h"

namespace {

class ChartView : public ChartTools {};

// The widget the user meets at a widget's centre, from the form's side.
bool in_front(QWidget* widget) {
    QWidget* form = widget->window();
    const QPoint centre = widget->mapTo(form, widget->rect().center());
    QWidget* hit = form->childAt(centre);
    return hit == widget || widget->isAncestorOf(hit);
}

TEST_F(ChartView, KeyInfoPanelAndItsHeadingStandInFrontOfTheMainPane) {
    auto& w = open();
    show_whole(w);
    ui::test::click(w.C_info);
    ASSERT_TRUE(w.P_info.visible());
    EXPECT_TRUE(in_front(w.P_info.widget()));
    EXPECT_TRUE(in_front(w.L_info_head.widget()));
    // A redraw of the panes keeps it there.
    chart::redraw_all(w, chart::chart_state());
    EXPECT_TRUE(in_front(w.P_info.widget()));
    ui::test::click(w.C_info);
    EXPECT_FALSE(w.P_info.visible());
}

// The legend reads the buffer's own rows: the averages start three bars
// before the first visible bar, yet the cursor on the last bar shows the
// last bar's average, after a redraw and after a cursor move alike.
TEST_F(ChartView, LegendShowsTheAverageOfTheBarUnderTheCursor) {
    // ma.inf: no deduction marks, a 5-bar average in slot 1, slots 2..7 off.
    std::string ma = "\"n\"\r\n\"1\",\"5\",\"255\"\r\n";
    for (int k = 2; k <= 7; ++k) ma += "\"0\",\"\",\"\"\r\n";
    folder.write_file("ma.inf", ma + "0,0,0,0,0,0,0\r\n");
    auto& w = open();
    s().bar_width = 2.5f;  // about forty places: the view starts well inside the series
    ui::test::click(w.C_ma);
    ASSERT_EQ(s().ma_on, -1);
    ASSERT_GT(s().first_bar, 3);
    const auto average = [&](int bar) {
        double sum = 0;
        for (int i = bar - 4; i <= bar; ++i) sum += s().disp_series(i, chart::col::close);
        return common::format_number(static_cast<float>(sum / 5), "##0.00");
    };
    const std::string last = average(s().end_bar);
    EXPECT_NE(w.L_main_data[1].caption().find("MA5: " + last), std::string::npos) << w.L_main_data[1].caption();

    // The cross-hair on the bar before the last.
    ui::test::click(w.C_cross);
    ui::test::mouse_move(w.P_main_m, x_of_bar(w, s().end_bar - 1), 1000, 0);
    EXPECT_NE(w.L_main_data[1].caption().find("MA5: " + average(s().end_bar - 1)), std::string::npos)
        << w.L_main_data[1].caption();
}

TEST_F(ChartView, OneBarBackOnTenBarsNeverPassesTheLastBar) {
    folder.add_stock("1102", "亞泥");
    std::vector<test_support::day_bar> days;
    const auto keys = test_support::weekday_keys({2014, 2, 3}, 10);
    for (int i = 0; i < 10; ++i) days.push_back({keys[static_cast<std::size_t>(i)], 40, 41, 39, 40.5, 100});
    folder.add_day_bars("1102", days);
    common::stock_list().stk_list[0] = "1102  亞泥";
    auto& w = open();
    ASSERT_EQ(s().last_bar, 10);
    ASSERT_EQ(s().end_bar, 10);
    ui::test::click(w.C_b1);
    EXPECT_EQ(s().end_bar, 10);
    // A drag to the right (older bars) of three places.
    const int pitch = static_cast<int>(s().bar_width * 112);
    EXPECT_TRUE(chart::drag_scroll(s(), 3 * pitch));
    EXPECT_EQ(s().end_bar, 10);
    EXPECT_EQ(s().right_blank, 0);
}

}  // namespace
