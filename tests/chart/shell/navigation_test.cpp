// Walking and editing the stock list, paging the view, the period switches,
// the ex-rights restoration button and the step through the shares in code
// order.

#include <gtest/gtest.h>

#include <functional>

#include <QWidget>

#include "chart/chart_window_test.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/render/redraw.h"
#include "chart/render/view.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/navigation.h"
#include "chart/shell/restoration.h"
#include "chart/windows.h"
#include "common/stock_list.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui/form.h"
#include "ui_support/harness.h"

namespace {

namespace col = chart::col;

common::StockList list_of(const std::vector<std::string>& entries, int pos, const std::string& slot0) {
    common::StockList l;
    l.set_entries(entries);
    l.stk_list_pos = pos;
    l.stk_list[0] = slot0;
    return l;
}

const std::vector<std::string> kThree = {"1101  台泥", "1216  統一", "2330  台積電"};

TEST(StockListWalk, NextAndPrevious) {
    struct Case {
        const char* what;
        std::vector<std::string> entries;
        int pos;
        bool shown;
        bool forward;
        bool moves;
        int want_pos;
        std::string want_stk;
    };
    std::vector<std::string> full(2000, "9999  滿");
    const std::vector<Case> cases = {
        {"first step forwards from entry 0", kThree, 0, true, true, true, 1, "1101  台泥"},
        {"forwards in the middle", kThree, 1, true, true, true, 2, "1216  統一"},
        {"forwards from the last entry wraps", kThree, 3, true, true, true, 1, "1101  台泥"},
        {"forwards past entry 2000 wraps", full, 2000, true, true, true, 1, "9999  滿"},
        {"forwards on an empty list", {}, 0, true, true, false, 0, "0050  元大台灣50"},
        {"forwards, away from the list, position 0", kThree, 0, false, true, true, 1, "0050  元大台灣50"},
        {"forwards, away from the list, position 2", kThree, 2, false, true, true, 3, "2330  台積電"},
        {"backwards in the middle", kThree, 3, true, false, true, 2, "1216  統一"},
        {"backwards from entry 1 to the last", kThree, 1, true, false, true, 3, "2330  台積電"},
        {"backwards, away from the list", kThree, 3, false, false, true, 1, "0050  元大台灣50"},
        {"backwards on an empty list", {}, 0, true, false, false, 0, "0050  元大台灣50"},
        {"backwards from entry 1 of a list longer than 1000", full, 1, true, false, true, 1, "9999  滿"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto l = list_of(c.entries, c.pos, "0050  元大台灣50");
        std::string cur = "0050  元大台灣50";
        const bool moved = c.forward ? chart::list_step_next(l, cur, c.shown) : chart::list_step_prev(l, cur, c.shown);
        EXPECT_EQ(moved, c.moves);
        EXPECT_EQ(l.stk_list_pos, c.want_pos);
        EXPECT_EQ(cur, c.want_stk);
        // A move into the list names the shown stock in entry 0 as well.
        EXPECT_EQ(l.stk_list[0], c.moves ? c.want_stk : "0050  元大台灣50");
    }
}

TEST(StockListWalk, TheShownEntryIsComparedByItsCode) {
    auto l = list_of({"000  加權指數", "2330  台積電"}, 1, "");
    EXPECT_TRUE(chart::list_entry_shown(l, "000 "));
    EXPECT_FALSE(chart::list_entry_shown(l, "000"));
    l.stk_list_pos = 2;
    EXPECT_TRUE(chart::list_entry_shown(l, "2330"));
    l.stk_list_pos = 0;
    EXPECT_FALSE(chart::list_entry_shown(l, "2330"));
}

TEST(StockListEdit, AddAndRemove) {
    struct Case {
        const char* what;
        std::vector<std::string> entries;
        bool add;
        std::string stock;
        std::vector<std::string> want;
    };
    const std::vector<std::string> five = {"1101  台泥", "1216  統一", "2330  台積電", "2317  鴻海", "2454  聯發科"};
    const std::vector<Case> cases = {
        {"add at the end", kThree, true, "2317  鴻海", {"1101  台泥", "1216  統一", "2330  台積電", "2317  鴻海"}},
        {"add a stock already listed", kThree, true, "1216  統一", kThree},
        {"add to an empty list", {}, true, "2317  鴻海", {"2317  鴻海"}},
        {"remove from the middle of five",
         five,
         false,
         "2330  台積電",
         {"1101  台泥", "1216  統一", "2317  鴻海", "2454  聯發科"}},
        {"remove by code, whatever the name", kThree, false, "2330  TSMC", {"1101  台泥", "1216  統一"}},
        {"remove a stock not listed", kThree, false, "2317  鴻海", kThree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto l = list_of(c.entries, 0, "");
        if (c.add) chart::list_add(l, c.stock);
        else chart::list_sub(l, c.stock);
        EXPECT_EQ(l.entries(), c.want);
        EXPECT_EQ(l.stk_list[c.want.size() + 1], "");
    }

    // A list whose entries 1 to 1400 are taken refuses another stock.
    auto full = list_of(std::vector<std::string>(1400, "9999  滿"), 0, "");
    chart::list_add(full, "2330  台積電");
    EXPECT_EQ(full.entries().size(), 1400u);
    // Removing from a list full to entry 2000 empties entry 2000.
    std::vector<std::string> to_end(2000, "9999  滿");
    to_end[0] = "2330  台積電";
    auto l = list_of(to_end, 0, "");
    chart::list_sub(l, "2330  台積電");
    EXPECT_EQ(l.stk_list[1999], "9999  滿");
    EXPECT_EQ(l.stk_list[2000], "");
}

TEST(Paging, PagesAndBounds) {
    // 14000 twips at bar_width 1.25 hold 100 bar places: a page is 90 bars.
    struct Case {
        const char* what;
        chart::PageKey key;
        double width;
        int end_bar, right_blank;
        int want_end, want_blank;
    };
    using K = chart::PageKey;
    const std::vector<Case> cases = {
        {"forwards", K::forward, 14000, 100, 4, 190, 4},
        {"forwards past the newest bar", K::forward, 14000, 450, 0, 500, 30},
        {"backwards takes the right margin off the step", K::back, 14000, 500, 4, 414, 0},
        {"backwards stops at bar 15", K::back, 14000, 60, 0, 15, 0},
        {"a margin wider than the page moves forwards", K::back, 1400, 100, 4, 104, 0},
        {"newest", K::newest, 14000, 200, 0, 500, 4},
        {"oldest", K::oldest, 14000, 200, 4, 99, 0},
        {"halves round to even", K::oldest, 1750, 200, 4, 11, 0},  // 12.5 places -> 12
        {"a page of 2.5 bars is 2", K::forward, 1750, 200, 0, 202, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chart::ChartState s;
        s.bar_width = 1.25f;
        s.last_bar = 500;
        s.end_bar = c.end_bar;
        s.right_blank = c.right_blank;
        s.hist_on = -1;
        chart::page_view(s, c.key, c.width);
        EXPECT_EQ(s.end_bar, c.want_end);
        EXPECT_EQ(s.right_blank, c.want_blank);
        EXPECT_EQ(s.recalc_flag, -1);
        EXPECT_EQ(s.range_mark_x[1], -80);
        EXPECT_EQ(s.range_mark_x[2], -100);
    }
}

// A day series of 6 bars with an ex-rights day at bar 4 (gap 0.3 after a
// close of 33.33), shown as the day period.
class Restoration : public ::testing::Test {
protected:
    Restoration() {
        const float closes[] = {0, 33.1f, 33.2f, 33.33f, 30.1f, 30.7f, 31.3f};
        s.day_count = 6;
        for (int i = 1; i <= 6; ++i) {
            s.day_series(i, col::date) = static_cast<float>(1030100 + i);
            s.day_series(i, col::open) = closes[i] - 0.1f;
            s.day_series(i, col::high) = closes[i] + 0.2f;
            s.day_series(i, col::low) = closes[i] - 0.3f;
            s.day_series(i, col::close) = closes[i];
            s.day_series(i, col::mark) = i == 4 ? -1.0f : 1.0f;
        }
        s.rev_on = -1;
        chart::show_period_series(s, 1);
    }
    // What the drawer finds in the view.
    void find_gap() {
        s.rev_bar = 4;
        s.rev_gap = 0.3f;
    }
    void expect_stored() {
        for (int i = 1; i <= 6; ++i)
            for (int c = col::open; c <= col::close; ++c) EXPECT_EQ(s.disp_series(i, c), s.day_series(i, c)) << i;
    }
    void expect_restored() {
        for (int i = 1; i <= 6; ++i)
            for (int c = col::open; c <= col::close; ++c)
                EXPECT_EQ(s.disp_series(i, c), s.day_series(i, c) + (i >= 4 ? 0.3f : 0.0f)) << i;
    }
    chart::ChartState s;
};

TEST_F(Restoration, TheButtonTwiceBringsBackTheStoredPrices) {
    find_gap();
    chart::toggle_price_restoration(s);
    EXPECT_EQ(s.rev_on, 0);
    EXPECT_EQ(s.rev_hold, -1);
    expect_restored();
    chart::toggle_price_restoration(s);
    EXPECT_EQ(s.rev_on, -1);
    expect_stored();

    // Without an ex-rights bar in view nothing changes but the hold.
    s.rev_bar = 0;
    s.rev_hold = 0;
    chart::toggle_price_restoration(s);
    EXPECT_EQ(s.rev_on, -1);
    EXPECT_EQ(s.rev_hold, -1);
    expect_stored();
}

TEST_F(Restoration, TheButtonAndTheDrawerNeverAddTheGapTwice) {
    // The drawer applies the gap by itself (the restoration on, nothing held).
    s.rev_on = 0;
    find_gap();
    s.rev_step = s.rev_gap;
    chart::apply_price_restoration(s, s, true);
    s.rev_applied = -1;
    expect_restored();
    // Later ex-rights bars move rev_bar, not the gap already in the prices.
    s.rev_bar = 5;
    // The button takes it back: the stored prices, from the bar it was applied from.
    chart::toggle_price_restoration(s);
    EXPECT_EQ(s.rev_on, -1);
    EXPECT_EQ(s.rev_applied, 0);
    expect_stored();

    // The button shows it, then a preset switches it on again for the drawer.
    s.rev_bar = 4;
    chart::toggle_price_restoration(s);
    s.rev_on = s.rev_hold = 0;
    chart::apply_price_restoration(s, s, true);
    expect_restored();
}

TEST_F(Restoration, APeriodSwitchShowsStoredPricesAndKeepsTheChoice) {
    find_gap();
    chart::toggle_price_restoration(s);
    s.week_count = 1;
    s.week_series(1, col::close) = 31.3f;
    chart::show_period_series(s, 2);
    EXPECT_EQ(s.rev_on, 0);
    EXPECT_EQ(s.rev_bar, 0);
    EXPECT_EQ(s.rev_gap, 0);
    EXPECT_EQ(s.rev_hold, 0);
    EXPECT_EQ(s.rev_applied, 0);
    EXPECT_EQ(s.disp_series(1, col::close), 31.3f);
    // Back to days: the stored prices, and nothing left to take back.
    chart::show_period_series(s, 1);
    chart::apply_price_restoration(s, s, false);
    expect_stored();
}

TEST(PeriodSeries, CopiesTheStoredColumnsAndLeavesTheMarkers) {
    chart::ChartState s;
    s.week_count = 2;
    for (int c = 0; c <= 8; ++c) s.week_series(2, c) = static_cast<float>(10 + c);
    s.disp_series(2, col::marker) = 5;
    s.disp_series(0, col::close) = 99;  // left by a minute chart's hidden row
    s.disp_series(3, col::close) = 42;  // above the count
    chart::show_period_series(s, 2);
    EXPECT_EQ(s.period_mode, 2);
    EXPECT_EQ(s.last_bar, 2);
    EXPECT_EQ(s.end_bar, 2);
    for (int c = 0; c <= 7; ++c) EXPECT_EQ(s.disp_series(2, c), 10 + c);
    EXPECT_EQ(s.disp_series(2, col::disp_trades), 18);
    EXPECT_EQ(s.disp_series(2, col::marker), 5);
    EXPECT_EQ(s.disp_series(0, col::close), 0);
    EXPECT_EQ(s.disp_series(3, col::close), 42);
}

// Shares of the stock master around 1101; the latest trading date is
// 3 Jan 2014 (stock 2330 in alldata).
class StepByCode : public ::testing::Test {
protected:
    StepByCode() {
        folder.add_alldata("2330", {{"A30103", 1, 1, 1, 1, 1}});
        const test_support::day_bar today{"A30103", 10, 11, 9, 10.5, 100};
        const test_support::day_bar older{"A30102", 10, 11, 9, 10.5, 100};
        add("0050", "元大台灣50", older);
        add("011", "電機類", today);  // a three-digit index code
        add("1101", "台泥", today);
        add("1102", "亞泥", older);        // no bar on the latest day
        folder.add_stock("1103", "嘉泥");  // no day table
        add("1216", "統一", today);
        add("2330", "台積電", today);
    }
    void add(const char* code, const char* name, const test_support::day_bar& last) {
        folder.add_stock(code, name);
        folder.add_day_bars(code, {{"A21231", 10, 11, 9, 10, 100}, last});
    }
    test_support::DataFolder folder;
};

TEST_F(StepByCode, TheNextShareThatTradedOnTheLatestDay) {
    EXPECT_EQ(chart::find_step_stock("1101", true), "1216  統一");
    EXPECT_EQ(chart::find_step_stock("1216", false), "1101  台泥");
    EXPECT_EQ(chart::find_step_stock("011 ", true), "1101  台泥");
    EXPECT_EQ(chart::find_step_stock("2330", true), std::nullopt);
    EXPECT_EQ(chart::find_step_stock("1101", false), std::nullopt);  // passes over 011 and a stale 0050
}

// The buttons of the window.
class NavigationWindow : public ChartWindowTest {
protected:
    NavigationWindow() { add_two_stocks(); }
    // The window, its poller stopped (the tests run its steps themselves).
    chart::f_pan& open() { return ChartWindowTest::open(false); }
};

class ChooserStandIn : public ui::Form {
public:
    ChooserStandIn() : ui::Form("F_minuate") {}
};

TEST_F(NavigationWindow, PeriodSwitchesAndTheChooser) {
    ui::register_form<ChooserStandIn>("F_minuate");
    folder.create_code_table(db::CodeTable::minute, "1101");
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();

    ui::test::click(w.C_week);
    EXPECT_EQ(s.period_mode, 2);
    EXPECT_EQ(w.L_k_stylus.caption(), "週Ｋ線");
    EXPECT_EQ(w.L_tip[0].caption(), "週Ｋ線");

    // The minute button opens the chooser and posts the period of a new one.
    ui::test::click(w.C_minuate);
    ASSERT_TRUE(ui::is_form_loaded("F_minuate"));
    EXPECT_TRUE(ui::find_form("F_minuate")->topmost());
    EXPECT_EQ(s.minute_period, 30);
    EXPECT_EQ(w.L_tip[0].caption(), "分鐘線");

    // Switching from days to weeks leaves the chooser; from minutes it closes.
    ui::test::click(w.C_day);
    EXPECT_TRUE(ui::is_form_loaded("F_minuate"));
    s.period_mode = 30;
    ui::test::click(w.C_month);
    EXPECT_FALSE(ui::is_form_loaded("F_minuate"));
    EXPECT_EQ(s.period_mode, 3);
    EXPECT_EQ(w.L_k_stylus.caption(), "月Ｋ線");
}

// The window in a frame of 24,000 twips on stock 1101 with `per_month` days
// in each of the first `months` months of 2014.
class ChartOnDays : public ChartWindowTest {
protected:
    chart::f_pan& open_on_days(int months, int per_month) {
        std::vector<test_support::day_bar> days;
        for (int m = 1; m <= months; ++m)
            for (int d = 1; d <= per_month; ++d) {
                char key[24];
                std::snprintf(key, sizeof key, "A3%02d%02d", m, d);
                days.push_back({key, 14, 14.5, 13.8, 14.1, 800});
            }
        folder.add_stock("1101", "台泥");
        folder.add_day_bars("1101", days);
        set_frame_layout();
        return open();
    }
};

TEST_F(ChartOnDays, AMonthViewPagedToItsOldestBarShowsOnlyTheMonthBars) {
    // Sixty days over three months: the month series is shorter than a screen.
    chart::f_pan& w = open_on_days(3, 20);
    chart::ChartState& s = chart::chart_state();

    ui::test::click(w.C_month);
    ASSERT_EQ(s.last_bar, 3);
    w.P_main_m.set_recording(true);
    ui::test::click(w.C_top);
    ASSERT_GT(s.end_bar, s.last_bar);

    // The read-out shows the newest month; no candle stands right of it.
    EXPECT_EQ(w.L_date.caption(), std::to_string(static_cast<long>(s.disp_series(3, col::date))));
    const chart::MainView v = chart::main_view(s, w.P_main_m.scale_width(), w.P_main_m.scale_height(), s.bar_width);
    int bodies = 0;
    for (const ui::DrawRecord& r : w.P_main_m.records()) {
        if (r.op != ui::DrawOp::filled_box || r.x2 - r.x1 != v.body) continue;
        ++bodies;
        EXPECT_LE(r.x1, v.x(3) + v.body) << "a body at " << r.x1;
    }
    EXPECT_GE(bodies, 3);
}

TEST_F(ChartOnDays, TheExRightsNoticeStandsOnTheMainPaneWholeInTheLineButtonsColour) {
    // More days than a screen holds, the last one ex-rights.
    chart::f_pan& w = open_on_days(12, 28);
    chart::ChartState& s = chart::chart_state();
    s.disp_series(s.last_bar, col::mark) = -1;
    s.disp_series(s.last_bar, col::change) = 1.2f;
    w.C_color.set_back_color(ui::RGB(0, 200, 255));
    chart::redraw_all(w, chart::chart_state());
    ASSERT_EQ(s.rev_bar, s.last_bar);
    ui::test::click(w.C_rev);
    ASSERT_EQ(s.rev_on, 0);
    ASSERT_TRUE(w.L_rev.visible());

    EXPECT_EQ(w.L_rev.widget()->parentWidget(), w.P_main_m.client_widget());
    const double H = w.P_main_m.height();
    EXPECT_TRUE(w.L_rev.top() == 180 || std::abs(w.L_rev.top() - (H - 700)) < 15) << w.L_rev.top();
    EXPECT_GE(w.L_rev.widget()->width(), w.L_rev.widget()->sizeHint().width());
    EXPECT_EQ(w.L_rev.caption().substr(0, 6), "還原");
    EXPECT_NE(w.L_rev.caption().find("並非實際價格"), std::string::npos);
    EXPECT_EQ(w.L_rev.fore_color(), ui::RGB(0, 200, 255));
}

TEST_F(ChartOnDays, TheRestorationButtonsTipAndBarsAgreeAtEveryPress) {
    // A year of days, one ex-rights day among the newest.
    chart::f_pan& w = open_on_days(12, 28);
    chart::ChartState& s = chart::chart_state();
    const int ex_day = s.last_bar - 5;
    s.day_series(ex_day, col::mark) = s.disp_series(ex_day, col::mark) = -1;
    s.day_series(ex_day, col::change) = s.disp_series(ex_day, col::change) = 1.2f;
    chart::redraw_all(w, chart::chart_state());
    ASSERT_EQ(s.rev_bar, ex_day);
    auto bars_restored = [&] {
        for (int i = 1; i <= s.last_bar; ++i)
            if (s.disp_series(i, col::close) != s.day_series(i, col::close)) return true;
        return false;
    };

    struct Step {
        const char* name;
        std::function<void()> move;  // where the view is when 權 is pressed
        bool restored;
        const char* tip;
    } steps[] = {
        {"on the newest page: shown", [] {}, true, "還原權值"},
        {"two pages back, the gap taken back",
         [&] {
             ui::test::click(w.C_bb);
             ui::test::click(w.C_bb);
         },
         false, "取消還原權值"},
        {"still there: nothing in view to restore", [] {}, false, "無除權日可還原"},
        {"back on the newest page: shown again", [&] { ui::test::click(w.C_last); }, true, "還原權值"},
        {"and taken back there", [] {}, false, "取消還原權值"},
    };
    for (const Step& step : steps) {
        step.move();
        ui::test::click(w.C_rev);
        EXPECT_EQ(bars_restored(), step.restored) << step.name;
        EXPECT_EQ(s.rev_on, step.restored ? 0 : -1) << step.name;
        EXPECT_EQ(w.L_tip[0].caption(), step.tip) << step.name;
    }
}

TEST_F(NavigationWindow, WalkingTheListLoadsEachEntry) {
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();
    auto& list = common::stock_list();
    list.set_entries({"2330  台積電", "1101  台泥"});
    s.ai_trd = 5;

    ui::test::click(w.C_next);  // the chart shows entry 0: on to entry 1
    EXPECT_EQ(s.ai_trd, 0);
    EXPECT_EQ(list.stk_list_pos, 1);
    EXPECT_EQ(w.L_stkno.caption(), "2330");
    EXPECT_EQ(s.day_count, 1);
    ui::test::click(w.C_next);
    EXPECT_EQ(w.L_stkno.caption(), "1101");
    ui::test::click(w.C_next);  // wraps
    EXPECT_EQ(w.L_stkno.caption(), "2330");
    EXPECT_EQ(list.stk_list[0], "2330  台積電");

    ui::test::click(w.C_sub);
    EXPECT_EQ(list.entries(), std::vector<std::string>{"1101  台泥"});
    ui::test::click(w.C_add);
    EXPECT_EQ(list.entries(), (std::vector<std::string>{"1101  台泥", "2330  台積電"}));
}

TEST_F(NavigationWindow, TheRestorationButton) {
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();
    // Bar 2 goes ex-rights: 14.1 the day before, 14.8 up 1.2 from 13.6, so
    // the gap is 0.5. The drawing finds the bar in the view.
    s.disp_series(2, col::mark) = -1;
    s.disp_series(2, col::change) = 1.2f;
    chart::redraw_all(w, chart::chart_state());
    ASSERT_EQ(s.rev_bar, 2);
    EXPECT_NEAR(s.rev_gap, 0.5f, 1e-5);
    EXPECT_EQ(s.disp_series(2, col::close), 14.8f);
    // On and off again, each followed by its redraw: the gap is added once
    // and taken back whole.
    for (int round = 0; round < 2; ++round) {
        ui::test::click(w.C_rev);
        EXPECT_NEAR(s.disp_series(2, col::close), 15.3f, 1e-5);
        EXPECT_EQ(s.disp_series(1, col::close), 14.1f);
        EXPECT_EQ(w.L_tip[0].caption(), "還原權值");
        chart::redraw_all(w, chart::chart_state());
        EXPECT_NEAR(s.disp_series(2, col::close), 15.3f, 1e-5);
        ui::test::click(w.C_rev);
        EXPECT_EQ(s.disp_series(2, col::close), 14.8f);
    }
}

TEST_F(NavigationWindow, StepByCodeKeepsTheListPlace) {
    folder.add_alldata("2330", {{"A30103", 1, 1, 1, 1, 1}});
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();
    common::stock_list().stk_list_pos = 7;
    w.step_stk(1);
    EXPECT_EQ(s.cur_stk, "2330  台積電");
    EXPECT_EQ(common::stock_list().stk_list[0], "2330  台積電");
    EXPECT_EQ(common::stock_list().stk_list_pos, 7);
    EXPECT_EQ(w.L_stkno.caption(), "2330");
    EXPECT_EQ(s.hold_redraw, 0);
    w.step_stk(2);
    EXPECT_EQ(w.L_stkno.caption(), "1101");
}

TEST_F(NavigationWindow, AStepToAStockThatCannotBeLoadedKeepsTheChartAndTheListOnTheShownStock) {
    folder.add_alldata("2330", {{"A30103", 1, 1, 1, 1, 1}});
    folder.exec(db::Database::user, "update \"2330\" set stk_c = null");
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();
    ui::test::answer_next_message(ui::Button::ok);
    w.step_stk(1);
    EXPECT_EQ(s.cur_stk, "1101  台泥");
    EXPECT_EQ(common::stock_list().stk_list[0], "1101  台泥");
    EXPECT_EQ(w.L_stkno.caption(), "1101");
}

TEST_F(NavigationWindow, APressOnTheRightPanelsReadOutsStepsOnce) {
    folder.add_alldata("2330", {{"A30103", 1, 1, 1, 1, 1}});
    chart::f_pan& w = open();
    ui::test::click(w.L_eps);  // one step forwards, not a second one through the panel
    EXPECT_EQ(w.L_stkno.caption(), "2330");
    w.step_stk(2);
    EXPECT_EQ(w.L_stkno.caption(), "1101");
    ui::test::click(w.L_main_data[3]);  // the legend steps too
    EXPECT_EQ(w.L_stkno.caption(), "2330");
}

}  // namespace
