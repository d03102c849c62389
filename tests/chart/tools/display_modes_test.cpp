// The display-mode buttons of the chart window: each preset's flag group, the
// hints, the presets' exclusions and the controls they show, hide, enable and
// disable, the integrated view, the traffic light and the three-state chip
// button; and the window drawn with a lit button.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "chart/chart_window_test.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "indicators/chart_math.h"
#include "ui/form.h"

namespace {

using chart::ChartState;
using Flag = int ChartState::*;
using Click = void (chart::f_pan::*)();

class DisplayModes : public ChartWindowTest {
protected:
    DisplayModes() {
        set_frame_layout();
        add_two_stocks();
    }
    static ChartState& s() { return chart::chart_state(); }
    static std::vector<std::string> tips(chart::f_pan& w) {
        return {w.L_tip[0].caption(), w.L_tip[1].caption(), w.L_tip[2].caption()};
    }
    static bool presets_enabled(chart::f_pan& w) {
        bool all = true;
        for (ui::CommandButton* b : {&w.C_pan1, &w.C_pan2, &w.C_pan3, &w.C_pan4, &w.C_pan5, &w.C_pan6})
            all = all && b->enabled();
        return all;
    }
};

// Each preset switched on writes its group: the flags it turns on are set
// beforehand to 0 and the ones it turns off to -1, so every listed write
// shows.
TEST_F(DisplayModes, EachPresetSwitchedOnWritesItsFlagGroup) {
    struct Preset {
        const char* name;
        Click click;
        std::vector<Flag> on;
        std::vector<Flag> off;
        std::vector<Flag> kept = {};  // on before, still on after
    };
    // Names as the presets know them: bol_mode_a/b the Bollinger band and
    // boxes, pres_mode_b/c/d the distribution, levels and patterns, rev_hold
    // the restoration's done flag, f8_mode strategy 1's mode.
    const std::vector<Preset> presets = {
        {"A",
         &chart::f_pan::C_pana_Click,
         {&ChartState::pana_on, &ChartState::pan1_on, &ChartState::pan2_on, &ChartState::pan3_on, &ChartState::pan7_on,
          &ChartState::cci_bali_on, &ChartState::cci_mode_a, &ChartState::cci_mode_b, &ChartState::cci_mode_c,
          &ChartState::cci_mode_d, &ChartState::pres_mode_b, &ChartState::pres_mode_c, &ChartState::bol_mode_a,
          &ChartState::bol_mode_b},
         {&ChartState::pan4_on, &ChartState::pan5_on, &ChartState::pan6_on, &ChartState::light_on,
          &ChartState::light_by_pan5, &ChartState::pres_on, &ChartState::pres_mode_d, &ChartState::bol_on,
          &ChartState::signal_on, &ChartState::qty_prc_on, &ChartState::trade_sel, &ChartState::rev_on,
          &ChartState::rev_hold, &ChartState::warn_lines_on}},
        {"1",
         &chart::f_pan::C_pan1_Click,
         {&ChartState::pan1_on, &ChartState::cci_bali_on, &ChartState::cci_mode_a, &ChartState::cci_mode_b,
          &ChartState::cci_mode_c, &ChartState::pres_mode_b, &ChartState::pres_mode_c, &ChartState::bol_mode_a,
          &ChartState::bol_mode_b},
         {&ChartState::pan2_on, &ChartState::pan3_on, &ChartState::pan4_on, &ChartState::pan5_on, &ChartState::pan6_on,
          &ChartState::cci_mode_d, &ChartState::light_on, &ChartState::light_by_pan5, &ChartState::pres_on,
          &ChartState::pres_mode_d, &ChartState::bol_on, &ChartState::signal_on, &ChartState::qty_prc_on,
          &ChartState::trade_sel, &ChartState::rev_on, &ChartState::rev_hold, &ChartState::warn_lines_on}},
        {"2",
         &chart::f_pan::C_pan2_Click,
         {&ChartState::pan2_on, &ChartState::cci_bali_on, &ChartState::cci_mode_d},
         {&ChartState::pan1_on, &ChartState::f8_mode, &ChartState::pan3_on, &ChartState::pan4_on, &ChartState::pan5_on,
          &ChartState::pan6_on, &ChartState::cci_mode_a, &ChartState::cci_mode_b, &ChartState::cci_mode_c,
          &ChartState::warn_lines_on, &ChartState::rev_on, &ChartState::rev_hold, &ChartState::pres_on,
          &ChartState::pres_mode_d, &ChartState::bol_on, &ChartState::light_on, &ChartState::signal_on,
          &ChartState::trade_sel, &ChartState::qty_prc_on}},
        {"3",
         &chart::f_pan::C_pan3_Click,
         {&ChartState::pan3_on, &ChartState::pan3_mode, &ChartState::cci_mode_a, &ChartState::cci_mode_c,
          &ChartState::signal_mode},
         {&ChartState::pan1_on, &ChartState::pan2_on, &ChartState::pan4_on, &ChartState::pan5_on, &ChartState::pan6_on,
          &ChartState::warn_lines_on, &ChartState::rev_on, &ChartState::rev_hold, &ChartState::pres_on,
          &ChartState::cci_bali_on, &ChartState::cci_mode_b, &ChartState::cci_mode_d, &ChartState::pres_mode_d,
          &ChartState::signal_on, &ChartState::f8_mode, &ChartState::bol_on, &ChartState::light_on,
          &ChartState::trade_sel, &ChartState::qty_prc_on}},
        {"4",
         &chart::f_pan::C_pan4_Click,
         {&ChartState::pan4_on, &ChartState::pan3_mode, &ChartState::cci_mode_a, &ChartState::cci_mode_c,
          &ChartState::signal_mode},
         {&ChartState::pan1_on, &ChartState::pan2_on, &ChartState::pan3_on, &ChartState::pan5_on, &ChartState::pan6_on,
          &ChartState::rev_on, &ChartState::rev_hold, &ChartState::pres_on, &ChartState::cci_bali_on,
          &ChartState::cci_mode_b, &ChartState::cci_mode_d, &ChartState::pres_mode_d, &ChartState::signal_on,
          &ChartState::f8_mode, &ChartState::light_on, &ChartState::trade_sel, &ChartState::qty_prc_on},
         {&ChartState::bol_on, &ChartState::warn_lines_on}},
        {"5",
         &chart::f_pan::C_pan5_Click,
         {&ChartState::pan5_on, &ChartState::pan3_mode, &ChartState::signal_on, &ChartState::signal_mode,
          &ChartState::cci_bali_on, &ChartState::cci_mode_a, &ChartState::cci_mode_b, &ChartState::cci_mode_c,
          &ChartState::bol_mode_a, &ChartState::bol_mode_b, &ChartState::trade_sel, &ChartState::qty_prc_on,
          &ChartState::ma_on, &ChartState::light_on, &ChartState::light_by_pan5},
         {&ChartState::pan1_on, &ChartState::pan2_on, &ChartState::pan3_on, &ChartState::pan4_on, &ChartState::pan6_on,
          &ChartState::rev_on, &ChartState::rev_hold, &ChartState::pres_on, &ChartState::pres_mode_d,
          &ChartState::f8_mode, &ChartState::bol_on, &ChartState::cci_mode_d}},
        {"6",
         &chart::f_pan::C_pan6_Click,
         {&ChartState::pan6_on, &ChartState::warn_lines_on, &ChartState::cci_mode_a, &ChartState::cci_mode_b,
          &ChartState::cci_mode_c, &ChartState::signal_mode},
         {&ChartState::pan1_on, &ChartState::pan2_on, &ChartState::pan3_on, &ChartState::pan4_on, &ChartState::pan5_on,
          &ChartState::rev_on, &ChartState::rev_hold, &ChartState::pres_on, &ChartState::cci_bali_on,
          &ChartState::cci_mode_d, &ChartState::pres_mode_d, &ChartState::signal_on, &ChartState::f8_mode,
          &ChartState::light_on, &ChartState::trade_sel, &ChartState::qty_prc_on}},
    };
    chart::f_pan& w = open();
    for (const Preset& p : presets) {
        SCOPED_TRACE(std::string("preset ") + p.name);
        for (Flag f : p.on) s().*f = 0;
        for (Flag f : p.off) s().*f = -1;
        for (Flag f : p.kept) s().*f = -1;
        (w.*p.click)();
        for (std::size_t k = 0; k < p.on.size(); ++k) EXPECT_EQ(s().*p.on[k], -1) << "on-flag " << k;
        for (std::size_t k = 0; k < p.off.size(); ++k) EXPECT_EQ(s().*p.off[k], 0) << "off-flag " << k;
        for (std::size_t k = 0; k < p.kept.size(); ++k) EXPECT_EQ(s().*p.kept[k], -1) << "kept flag " << k;
        // Every preset but 5 hides the line-mode and sensitivity controls.
        if (p.click != &chart::f_pan::C_pan5_Click) {
            EXPECT_FALSE(w.L_t6.visible());
            EXPECT_FALSE(w.Cb_t6.visible());
        }
        EXPECT_FALSE(w.L_light3.visible());
        EXPECT_FALSE(w.C_light3.visible());
        (w.*p.click)();  // off again for the next row
        if (p.click == &chart::f_pan::C_pana_Click) {
            EXPECT_TRUE(presets_enabled(w));
        }
    }
}

// Presets A and 1 show what they switched on and, like 3 to 6, what they
// switched off; preset 2 writes no hint.
TEST_F(DisplayModes, PresetHints) {
    chart::f_pan& w = open();
    struct Case {
        Click click;
        std::vector<std::string> on;
        std::vector<std::string> off;
    };
    const std::vector<Case> cases = {
        {&chart::f_pan::C_pana_Click, {"Tovek A操作策略", "", ""}, {"取消Tovek A操作策略", "", ""}},
        {&chart::f_pan::C_pan1_Click, {"Tovek 1操作策略", "", ""}, {"取消Tovek 1操作策略", "", ""}},
        {&chart::f_pan::C_pan3_Click,
         {"Tovek 3操作策略", "F3鍵-->可切換", "顯示模式"},
         {"取消Tovek 3操作策略", "", ""}},
        {&chart::f_pan::C_pan4_Click,
         {"Tovek 4操作策略", "F3鍵-->可切換", "顯示模式"},
         {"取消Tovek 4操作策略", "", ""}},
        {&chart::f_pan::C_pan5_Click,
         {"Tovek 5操作策略", "F4鍵-->可切換", "顯示模式"},
         {"取消Tovek 5操作策略", "", ""}},
        {&chart::f_pan::C_pan6_Click,
         {"Tovek 6操作策略", "F7鍵-->可切換", "顯示模式"},
         {"取消Tovek 6操作策略", "", ""}},
    };
    for (const Case& c : cases) {
        (w.*c.click)();
        EXPECT_EQ(tips(w), c.on);
        (w.*c.click)();
        EXPECT_EQ(tips(w), c.off);
    }
    w.L_tip[0].set_caption("kept");
    w.C_pan2.click();
    w.C_pan2.click();
    EXPECT_EQ(w.L_tip[0].caption(), "kept");
}

TEST_F(DisplayModes, PresetsExcludeEachOtherAndPresetAHoldsTheirButtons) {
    chart::f_pan& w = open();
    w.C_pan3.click();
    w.C_pan4.click();
    EXPECT_EQ(s().pan3_on, 0);
    EXPECT_EQ(s().pan4_on, -1);
    // Switching preset 4 off resets the common group.
    s().bol_on = s().light_on = -1;
    s().pres_mode_d = -1;
    w.C_pan4.click();
    EXPECT_EQ(s().pan4_on, 0);
    EXPECT_EQ(s().bol_on, 0);
    EXPECT_EQ(s().light_on, 0);
    EXPECT_EQ(s().pres_mode_d, 0);
    EXPECT_EQ(s().rev_on, -1);
    EXPECT_EQ(s().rev_hold, -1);

    w.C_pana.click();
    EXPECT_FALSE(w.C_pan1.enabled());
    EXPECT_FALSE(w.C_pan6.enabled());
    // The integrated view switched off while preset A is on takes A with it.
    w.C_comb.click();  // comb_on was 0 and the period is day: on
    EXPECT_EQ(s().comb_on, -1);
    w.C_comb.click();
    EXPECT_EQ(s().comb_on, 0);
    for (Flag f :
         {&ChartState::pana_on, &ChartState::pan1_on, &ChartState::pan2_on, &ChartState::pan3_on, &ChartState::pan7_on})
        EXPECT_EQ(s().*f, 0);
    EXPECT_TRUE(presets_enabled(w));
}

// A preset that turns preset 5 off also ends the light preset 5 switched on.
TEST_F(DisplayModes, LeavingPresetFiveClearsItsLightFlag) {
    chart::f_pan& w = open();
    for (Click other : {&chart::f_pan::C_pan2_Click, &chart::f_pan::C_pan3_Click, &chart::f_pan::C_pan4_Click,
                        &chart::f_pan::C_pan6_Click, &chart::f_pan::C_comb_Click}) {
        if (s().comb_on == -1) w.C_comb.click();
        w.C_pan5.click();
        ASSERT_EQ(s().light_by_pan5, -1);
        (w.*other)();
        EXPECT_EQ(s().pan5_on, 0);
        EXPECT_EQ(s().light_by_pan5, 0);
        (w.*other)();
    }
}

TEST_F(DisplayModes, PresetFiveShowsTheSensitivityComboAndSixHidesIt) {
    chart::f_pan& w = open();
    w.C_pan5.click();
    EXPECT_TRUE(w.L_t6.visible());
    EXPECT_EQ(w.L_t6.caption(), "靈敏程度");
    EXPECT_TRUE(w.Cb_t6.visible());
    EXPECT_EQ(w.Cb_t6.text(), "正常");
    EXPECT_EQ(s().light_on, -1);
    w.C_pan5.click();
    EXPECT_EQ(s().ma_on, -1);  // preset 5 leaves the averages on
    EXPECT_EQ(s().light_on, 0);
    EXPECT_EQ(s().light_by_pan5, 0);
    EXPECT_FALSE(w.L_t6.visible());
    EXPECT_FALSE(w.Cb_t6.visible());

    // Preset 6 hides them while pan6_mode is 0, whatever preset 5 did ...
    w.C_pan5.click();
    w.C_pan6.click();
    EXPECT_EQ(w.L_t6.caption(), "停損管控");
    EXPECT_FALSE(w.L_t6.visible());
    EXPECT_FALSE(w.Cb_t6.visible());
    w.C_pan6.click();
    // ... and leaves them as they are with pan6_mode -1 (F7).
    w.C_pan5.click();
    s().pan6_mode = -1;
    w.C_pan6.click();
    EXPECT_TRUE(w.L_t6.visible());
    EXPECT_TRUE(w.Cb_t6.visible());
    EXPECT_EQ(w.L_t6.caption(), "靈敏程度");
    w.C_pan6.click();
    EXPECT_EQ(s().warn_lines_on, -1);  // preset 6 off keeps the warning lines
    EXPECT_FALSE(w.Cb_t6.visible());
}

TEST_F(DisplayModes, IntegratedViewComesOnOnlyInTheDayAndWeekPeriods) {
    chart::f_pan& w = open();
    s().period_mode = 3;
    s().pana_on = s().pan1_on = s().light_on = -1;
    s().cci_mode_d = -1;
    w.C_comb.click();
    EXPECT_EQ(s().comb_on, 0);
    EXPECT_EQ(tips(w), (std::vector<std::string>{"取消整合看盤畫面", "", ""}));
    EXPECT_EQ(s().pana_on, 0);
    EXPECT_EQ(s().pan1_on, 0);
    EXPECT_EQ(s().light_on, 0);
    EXPECT_EQ(s().cci_mode_d, 0);
    EXPECT_EQ(s().cci_mode_a, -1);
    EXPECT_TRUE(presets_enabled(w));

    w.C_week_Click();
    w.C_comb.click();
    EXPECT_EQ(s().comb_on, -1);
    EXPECT_EQ(tips(w), (std::vector<std::string>{"整合看盤畫面", "", ""}));
    for (Flag f : {&ChartState::ma_on, &ChartState::trd_on, &ChartState::pana_on, &ChartState::pan1_on,
                   &ChartState::pan2_on, &ChartState::pan3_on, &ChartState::pan7_on, &ChartState::cci_mode_d})
        EXPECT_EQ(s().*f, -1);
    EXPECT_EQ(s().rev_on, 0);
    EXPECT_FALSE(presets_enabled(w));
}

TEST_F(DisplayModes, TrafficLightKeepsTheIndexChoiceOnlyOnTheIndex) {
    chart::f_pan& w = open();
    s().light_mode = -1;
    w.C_light.click();
    EXPECT_EQ(s().light_on, -1);
    EXPECT_EQ(s().light_mode, 0);
    EXPECT_EQ(tips(w), (std::vector<std::string>{"多空紅綠燈顯示", "F12鍵-->可切換", "顯示模式"}));
    EXPECT_EQ(s().signal_on, -1);
    EXPECT_EQ(s().qty_prc_on, -1);
    EXPECT_EQ(s().rev_on, 0);
    w.L_main_data[3].set_caption("x");
    w.C_light.click();
    EXPECT_EQ(s().light_on, 0);
    EXPECT_EQ(w.L_main_data[3].caption(), "");
    EXPECT_EQ(tips(w), (std::vector<std::string>{"取消多空紅綠燈顯示", "", ""}));
    EXPECT_EQ(s().rev_on, -1);
    EXPECT_EQ(s().rev_hold, -1);

    s().cur_stk = "000  加權指數";
    s().light_mode = -1;
    w.C_light.click();
    EXPECT_EQ(s().light_on, -1);
    EXPECT_EQ(s().light_mode, -1);
}

TEST_F(DisplayModes, OverlayTogglesAndTheirExclusions) {
    chart::f_pan& w = open();
    w.C_bol.click();
    EXPECT_EQ(tips(w), (std::vector<std::string>{"顯示保歷加通道", "F11鍵-->可切換", "顯示模式"}));
    w.C_sar.click();  // SAR on takes the Bollinger overlay off
    EXPECT_EQ(s().sar_on, -1);
    EXPECT_EQ(s().bol_on, 0);
    w.C_bol.click();  // and the other way round
    EXPECT_EQ(s().bol_on, -1);
    EXPECT_EQ(s().sar_on, 0);
    w.C_ma.click();  // the averages take both off
    EXPECT_EQ(s().ma_on, -1);
    EXPECT_EQ(s().bol_on, 0);
    EXPECT_EQ(s().sar_on, 0);

    // Off: the hint, and the legend emptied except by the trend and reference toggles
    // (with the averages off, so that the legend's own sections leave label 1).
    w.C_ma.click();
    w.L_main_data[1].set_caption("x");
    w.C_trd.click();
    w.C_trd.click();
    EXPECT_EQ(tips(w), (std::vector<std::string>{"取消多空趨勢顯示", "", ""}));
    EXPECT_EQ(w.L_main_data[1].caption(), "x");
    w.C_put.click();
    w.C_put.click();
    EXPECT_EQ(w.L_main_data[1].caption(), "");

    // The divergence marks restore the prices, and leave them restored when
    // turned off under a preset.
    w.C_pan3.click();
    w.C_bali.click();
    EXPECT_EQ(tips(w), (std::vector<std::string>{"╤╧ 乖離過大", "↑↓ 漲跌背離", "▲▼ 指標背離"}));
    EXPECT_EQ(s().rev_on, 0);
    w.C_bali.click();
    EXPECT_EQ(s().rev_on, 0);
    w.C_pan3.click();
    w.C_bali.click();
    w.C_bali.click();
    EXPECT_EQ(s().rev_on, -1);
}

TEST_F(DisplayModes, ChipButtonStepsThroughThreeStates) {
    chart::f_pan& w = open();
    w.C_fbuy.click();
    EXPECT_EQ(s().fbuy_on, -1);
    EXPECT_EQ(s().pres_on, -1);
    w.C_fbuy.click();  // chips off, reference signals kept
    EXPECT_EQ(s().fbuy_on, 0);
    EXPECT_EQ(s().pres_on, -1);
    s().fbuy_on = -1;
    s().pres_on = 0;
    w.C_fbuy.click();  // only the reference signals come back
    EXPECT_EQ(s().fbuy_on, -1);
    EXPECT_EQ(s().pres_on, -1);
}

// The drawing lights the button of every flag that is on; the window is
// kept as a picture in the build tree.
TEST_F(DisplayModes, TheDrawingLightsTheButtonsOfTheFlagsThatAreOn) {
    chart::f_pan& w = open();
    // The size the chart gets in a main window of the frame's width.
    w.set_window_state(ui::WindowState::normal);
    w.move(0, 0, app::shell().frame_w, 13500);
    ui::do_events();
    chart::paint_all(w, chart::chart_state());
    w.C_light.click();
    ui::do_events();
    EXPECT_EQ(w.C_light.back_color(), ui::RGB(255, 255, 100));
    EXPECT_EQ(w.C_pana.back_color(), ui::colors::button_face);

    const QImage shown = w.window_widget()->grab().toImage();
    EXPECT_TRUE(shown.save(QCoreApplication::applicationDirPath() + "/display_modes.png"));
    auto probe = [&](ui::CommandButton& b) {
        const QWidget* c = b.widget();
        return QColor(shown.pixel(c->mapTo(w.window_widget(), QPoint(3, c->height() / 2))));
    };
    const QColor lit = probe(w.C_light);
    EXPECT_GT(lit.red(), 200);
    EXPECT_GT(lit.green(), 200);
    EXPECT_LT(lit.blue(), 180);
    const QColor plain = probe(w.C_pana);
    EXPECT_GT(plain.blue(), 200);

    // Every display-mode button stands on the window, clear of the others.
    const std::vector<ui::CommandButton*> buttons = {
        &w.C_pana,     &w.C_pan1,   &w.C_pan2, &w.C_pan3, &w.C_pan4, &w.C_pan5,    &w.C_pan6, &w.C_pan7,
        &w.C_light,    &w.C_comb,   &w.C_sar,  &w.C_ma,   &w.C_bol,  &w.C_qty_prc, &w.C_bali, &w.C_trd,
        &w.C_cci_bali, &w.C_signal, &w.C_put,  &w.C_pres, &w.C_fbuy, &w.C_day,     &w.C_wall, &w.C_tec_setup};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const ui::CommandButton& b = *buttons[i];
        const QWidget* c = b.widget();
        const QPoint far = c->mapTo(w.window_widget(), QPoint(c->width() - 1, c->height() - 1));
        EXPECT_TRUE(shown.rect().contains(far)) << b.name();
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            const ui::CommandButton& o = *buttons[j];
            const bool apart = b.left() + b.width() <= o.left() || o.left() + o.width() <= b.left() ||
                               b.top() + b.height() <= o.top() || o.top() + o.height() <= b.top();
            EXPECT_TRUE(apart) << b.name() << " and " << o.name();
        }
    }
}

// The drawer runs the traffic light on the day, week and month bars only,
// and not while F12 has handed the chart to the index signals.
TEST_F(DisplayModes, TheDrawingRunsTheTrafficLightOnlyWhereItMay) {
    std::vector<test_support::day_bar> bars;
    for (int k = 1; k <= 40; ++k) {
        const double c = 50 + (k % 7);
        char date[16];
        std::snprintf(date, sizeof date, "A3%02d%02d", 1 + k / 28, 1 + k % 28);
        bars.push_back({date, c, c + 1, c - 1, c, 1000.0 * k});
    }
    folder.add_stock("2317", "鴻海");
    folder.add_day_bars("2317", bars);
    common::stock_list().stk_list[0] = "2317  鴻海";
    chart::f_pan& w = open();
    chart::paint_all(w, chart::chart_state());
    ASSERT_EQ(s().day_count, 40);

    s().vol20_list[0] = -5;
    s().last_mark_dir = 7;
    s().light_on = -1;
    s().light_mode = -1;
    chart::paint_all(w, chart::chart_state());
    EXPECT_EQ(s().vol20_list[0], -5) << "F12: not run";
    s().light_mode = 0;
    s().period_mode = 5;
    chart::paint_all(w, chart::chart_state());
    EXPECT_EQ(s().vol20_list[0], -5) << "minute period: not run";
    EXPECT_EQ(s().last_mark_dir, 7);

    s().period_mode = 1;
    chart::paint_all(w, chart::chart_state());
    EXPECT_LE(std::abs(s().last_mark_dir), 1) << "the run starts from no direction";
    ASSERT_GE(s().first_bar, 1);
    const auto col = [](int c) { return ind::SeriesColumn{s().disp_series.col(c), chart::kDispRows}; };
    const ind::ChartBarsView view{col(chart::col::open),  col(chart::col::high),   col(chart::col::low),
                                  col(chart::col::close), col(chart::col::volume), s().last_bar};
    EXPECT_EQ(s().vol20_list[0], ind::calc_avg_qty(view, 20, s().first_bar));
}

}  // namespace
