// The AI selection run: the liquidity filter, the stock list of a run, and
// the window recording queued chart signals over a real picks server.

#include <gtest/gtest.h>

#include "app/shell_state.h"
#include "chart/ai_signals.h"
#include "chart/chart_state.h"
#include "common/stock_list.h"
#include "screens/ai/ai_selection.h"
#include "screens/ai/f_signal2.h"
#include "screens/remote_fixture.h"
#include "screens/windows.h"
#include "support/data_folder.h"

namespace {

using namespace screens::ai;

// n bars of the same volume, newest last.
std::vector<test_support::day_bar> bars(int n, double qty) {
    std::vector<test_support::day_bar> out;
    const auto keys = test_support::weekday_keys({2024, 1, 2}, n);
    for (const auto& k : keys) out.push_back({k, 10, 11, 9, 10, qty, 0});
    return out;
}

TEST(AiSelection, TheFilterKeepsAMeanAboveThreeHundredOnceByCodeAndAveragesOnlyTheBarsAStockHas) {
    test_support::DataFolder folder;
    folder.add_day_bars("1101", bars(30, 300));  // exactly 300: dropped
    auto b = bars(30, 300);
    b.back().qty = 310;  // mean 300.5: passes
    folder.add_day_bars("2330", b);
    folder.add_day_bars("2454", bars(5, 400));  // five bars of 400: passes on its own bars
    folder.add_day_bars("2603", bars(3, 100));
    auto user = folder.open(db::Database::user);
    EXPECT_FLOAT_EQ(avg_qty_n(load_stk_bars(user, "2454  聯發科"), 20), 400);
    EXPECT_FLOAT_EQ(avg_qty_n(load_stk_bars(user, "9999  無"), 20), 0);
    EXPECT_EQ(load_stk_bars(user, "2330  台積電").bars.size(), 30u);

    const auto kept =
        filter_side(user, {"2454  聯發科", "1101  台泥"}, {"2330  台積電", "2454  聯發科"}, {"2603  長榮", "9999  無"});
    EXPECT_EQ(kept, (std::vector<std::string>{"2330 台積電", "2454 聯發科"}));
    EXPECT_EQ(handed_stock(kept[0]), "2330  台積電");
}

TEST(AiSelection, ARunTakesAtMostEightHundredStocksLongOnesFirst) {
    std::vector<std::string> longs(790, "1101 台泥"), shorts;
    for (int i = 0; i < 30; ++i) shorts.push_back(std::to_string(2000 + i) + " x");
    const auto run = run_stocks(longs, shorts);
    ASSERT_EQ(run.size(), 800u);
    EXPECT_EQ(run[790], "2000 x");
    EXPECT_EQ(run[799], "2009 x");
}

TEST(AiSelection, OpenPicksOfTheRunIncludeItsDateAndStopAtTheLimit) {
    std::vector<remote::PickRow> rows;
    for (int i = 0; i < 120; ++i) rows.push_back({"20240305", std::to_string(3000 + i), 1, 1, 1, "", "N"});
    rows.push_back({"20240304", "2330", 1, 1, 1, "", "N"});
    rows.push_back({"20240301", "1101", 1, 1, 1, "", "N"});
    EXPECT_EQ(picks_from(rows, "20240305").size(), kMaxOpenPicks);
    rows.erase(rows.begin(), rows.begin() + 120);
    const auto from = picks_from(rows, "20240304");
    ASSERT_EQ(from.size(), 1u);
    EXPECT_EQ(from[0].stk_no, "2330");
}

class AiRunTest : public screens_test::RemotePicksTest {
protected:
    void SetUp() override {
        RemotePicksTest::SetUp();
        screens::register_windows();
        folder.add_day_bars("000", bars(3, 1000));
        folder.add_stock("2330", "台積電");
        chart::ai_signals().queue.clear();
        chart::chart_state().ai_run_on = 0;
    }
};

TEST_F(AiRunTest, QueuedSignalsAreRecordedOnceAndTheRunStopsWithTheChartButtonOrTheWindow) {
    auto& w = ui::form<F_signal2>();
    w.show();
    EXPECT_EQ(w.C_date.caption(), "1130104") << "the newest day of the index";
    EXPECT_NEAR(w.client_width(), 15360, 15);
    EXPECT_NEAR(w.client_height(), 5400, 15);
    w.C_date.set_caption("1130104");
    ui::test::click(w.C_start);
    ASSERT_TRUE(w.run_on());
    EXPECT_EQ(w.C_start.caption(), "中止");
    EXPECT_EQ(chart::chart_state().ai_run_on, -1);
    EXPECT_EQ(w.run_date(), "20240104");

    // Two signals raised during two carousel steps before the window polls.
    chart::chart_state().cur_stk = "2330  台積電";
    chart::raise_ai_signal(1, 583.5f, 560, 1130104);
    chart::chart_state().cur_stk = "2603  長榮";
    chart::raise_ai_signal(-1, 200, 210, 1130104);
    chart::chart_state().cur_stk = "2330  台積電";
    chart::raise_ai_signal(1, 590, 565, 1130104);  // the stock now has an open pick of the run date
    w.Timer1.tick();
    EXPECT_EQ(chart::chart_state().ai_trd, 0);
    ASSERT_EQ(w.List3.list_count(), 2);
    EXPECT_EQ(w.List3.list(0), "2330  台積電  1 583.5 560");
    EXPECT_EQ(w.List3.list(1), "2603  長榮  -1 200 210");
    ASSERT_EQ(w.List4.list_count(), 1);
    EXPECT_EQ(w.List4.list(0), "20240104  2330  台積電   583.5     560       ");
    ASSERT_EQ(w.List5.list_count(), 1);

    ui::test::choose(w.List3, 1);
    w.List3.on_dbl_click();
    EXPECT_EQ(common::stock_list().stk_list[0], "2603  長榮");

    // The chart's carousel button clears the shared flag: the run ends here too.
    chart::chart_state().ai_run_on = 0;
    w.Timer1.tick();
    EXPECT_FALSE(w.run_on());
    EXPECT_EQ(w.C_start.caption(), "開始");

    ui::test::click(w.C_start);
    ASSERT_TRUE(w.run_on());
    EXPECT_EQ(w.List3.list_count(), 0);
    w.unload();
    EXPECT_EQ(chart::chart_state().ai_run_on, 0) << "closing the window ends the run";
}

}  // namespace
