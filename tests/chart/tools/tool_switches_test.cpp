// The tool switches and view buttons of the chart window: which tools
// exclude or start which, the index-only range tools, the clearing of the
// marks, zoom and one-bar steps at their bounds, and the stock picker
// cancelled and confirmed.

#include <gtest/gtest.h>

#include <string>

#include "chart/tools/tools_fixture.h"
#include "ui/dialogs.h"

namespace {

class ToolSwitches : public ChartTools {
protected:
    static std::string tip0(chart::f_pan& w) { return w.L_tip[0].caption(); }
};

TEST_F(ToolSwitches, LineToolBlocksTheOthersAndTheCrossHairEndsIt) {
    common::stock_list().stk_list[0] = "000  加權指數";
    auto& w = open();
    ui::test::click(w.C_line);
    EXPECT_EQ(s().cross_on, -1);
    for (ui::CommandButton* b : {&w.C_gold, &w.C_fib, &w.C_pq, &w.C_hist, &w.C_trade}) ui::test::click(*b);
    EXPECT_EQ(s().gold_on, 0);
    EXPECT_EQ(s().fib_on, 0);
    EXPECT_EQ(s().pq_on, 0);
    EXPECT_EQ(s().hist_on, 0);

    // The cross-hair switched off ends line drawing and parks the lines.
    ui::test::mouse_move(w.P_main_m, x_of_bar(w, 70), 1000, 0);
    ui::test::click(w.C_cross);
    EXPECT_EQ(s().cross_on, 0);
    EXPECT_EQ(s().line_on, 0);
    EXPECT_EQ(s().cross_x, -80);
    EXPECT_EQ(s().cursor_bar, 1);
    EXPECT_EQ(tip0(w), "取消十字線");

    // Golden section on starts the cross-hair; off clears only cross_on.
    ui::test::click(w.C_gold);
    EXPECT_EQ(s().gold_on, -1);
    EXPECT_EQ(s().cross_on, -1);
    EXPECT_EQ(w.L_tip[1].caption(), "請點選基準日");
    ui::test::click(w.C_gold);
    EXPECT_EQ(s().gold_on, 0);
    EXPECT_EQ(s().cross_on, 0);
    EXPECT_EQ(tip0(w), "取消黃金切割率");
}

TEST_F(ToolSwitches, RangeToolsExcludeEachOtherOnTheIndexOnly) {
    auto& w = open();
    // Not the index: a message and nothing switched.
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_hist);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "此功能只適用於加權指數(000)");
    EXPECT_EQ(ui::test::messages()[0].title, "注意");
    EXPECT_EQ(s().hist_on, 0);

    // 分價分量 hides the panel's fundamentals; 歷史比對 on the index ends it.
    s().cur_stk = "000  加權指數";
    ui::test::click(w.C_pq);
    EXPECT_EQ(s().pq_on, -1);
    EXPECT_FALSE(w.L_eps.visible());
    EXPECT_FALSE(w.C_prg1.visible());
    ui::test::click(w.C_hist);
    EXPECT_EQ(s().pq_on, 0);
    EXPECT_EQ(s().hist_on, -1);
    EXPECT_EQ(s().trade_sel, 0);
    for (ui::Control* c : {static_cast<ui::Control*>(&w.L_stk_num), static_cast<ui::Control*>(&w.L_eps),
                           static_cast<ui::Control*>(&w.L_ips), static_cast<ui::Control*>(&w.C_prg1_c)})
        EXPECT_TRUE(c->visible()) << c->name();
    EXPECT_EQ(tip0(w), "歷史比對");
    EXPECT_EQ(w.L_tip[1].caption(), "請框選比對範圍");

    // 多空力道 ends the history range with its own off text.
    ui::test::click(w.C_trade);
    EXPECT_EQ(s().hist_on, 0);
    EXPECT_EQ(tip0(w), "取消多空力道");
    ui::test::click(w.C_trade);
    EXPECT_EQ(s().hist_on, -1);
    EXPECT_EQ(s().trade_sel, -1);
    // 分價分量 on ends the power range.
    ui::test::click(w.C_pq);
    EXPECT_EQ(s().hist_on, 0);
    EXPECT_EQ(s().pq_on, -1);
}

TEST_F(ToolSwitches, ClearingKeepsMarksAboveRow4000AndUnlockReleasesEveryPane) {
    auto& w = open();
    for (int r : {1, 3999, 4000, 4001}) s().disp_series(r, chart::col::marker) = 5;
    s().cut_count = 3;
    ui::test::click(w.C_cls);
    EXPECT_EQ(s().disp_series(1, chart::col::marker), 0);
    EXPECT_EQ(s().disp_series(4000, chart::col::marker), 0);
    EXPECT_EQ(s().disp_series(4001, chart::col::marker), 5);
    EXPECT_EQ(s().cut_count, 0);

    s().lock_on = {-1, -1, 0, -1, 0};
    ui::test::click(w.C_unlock);
    for (int p = 0; p <= 4; ++p) EXPECT_EQ(s().lock_on[p], 0) << p;
    EXPECT_EQ(tip0(w), "取消鎖點");
}

TEST_F(ToolSwitches, ZoomAndOneBarStepsStopAtTheirBounds) {
    auto& w = open();
    s().bar_width = 7;
    ui::test::click(w.C_zoom_in);
    EXPECT_EQ(s().bar_width, 8);
    ui::test::click(w.C_zoom_in);
    EXPECT_EQ(s().bar_width, 8);
    EXPECT_EQ(s().right_blank, 4);  // within Int(50 / 8) = 6

    // Narrower bars that would give 850 places or more: the width stays.
    const float wide = static_cast<float>(w.P_main_m.width() / (849.6 * 112) * 1.25);
    s().bar_width = wide;
    ui::test::click(w.C_zoom_out);
    EXPECT_EQ(s().bar_width, wide);
    s().bar_width = 1.25f;
    ui::test::click(w.C_zoom_out);
    EXPECT_EQ(s().bar_width, 1.0f);

    // At the newest bar each step forwards adds a blank place, up to 50.
    s().right_blank = 48;
    for (int k = 0; k < 4; ++k) ui::test::click(w.C_f1);
    EXPECT_EQ(s().end_bar, kBars);
    EXPECT_EQ(s().right_blank, 50);
    // Backwards: the blank places first, and never below bar 15.
    s().right_blank = 1;
    s().end_bar = 15;
    ui::test::click(w.C_b1);
    EXPECT_EQ(s().right_blank, 0);
    ui::test::click(w.C_b1);
    EXPECT_EQ(s().end_bar, 15);
}

TEST_F(ToolSwitches, ACancelledPickerKeepsTheStockAndAConfirmedOneLoadsIt) {
    stand_in("F_sel_stock");
    auto& w = open();
    ASSERT_EQ(s().cur_stk, "2330  台積電");
    // The list names another stock in slot 0, yet a cancel loads nothing.
    common::stock_list().stk_list[0] = "000  加權指數";
    ui::test::on_modal("F_sel_stock", [](ui::Form& f) { f.unload(); });
    ui::test::click(w.C_sel_stock);
    EXPECT_EQ(s().cur_stk, "2330  台積電");

    ui::test::on_modal("F_sel_stock", [](ui::Form& f) {
        common::stock_list().set_entries({"000  加權指數"});
        common::stock_list().stk_list[0] = "000  加權指數";
        f.unload();
    });
    ui::test::click(w.C_sel_stock);
    EXPECT_EQ(s().cur_stk, "000  加權指數");
    EXPECT_EQ(s().key_poll_on, -1);
}

}  // namespace
