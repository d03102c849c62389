// The online reload rebuilds only the tails of the day, week and month
// series and of the weekly trend's bars, and they come out as a whole load
// makes them.

#include <gtest/gtest.h>

#include "chart/chart_window_test.h"

#include <string>
#include <vector>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/online_reload.h"
#include "chart/windows.h"
#include "common/stock_list.h"
#include "support/scoped_platform.h"
#include "ui/form.h"
#include "ui_support/harness.h"
#include "chart/shell/stock_loader.h"
#include "chart/trend/week_arrows.h"
#include "common/dates.h"
#include "data/db/schema.h"
#include "support/data_folder.h"

namespace {

namespace col = chart::col;

void expect_same_rows(const chart::Series& got, const chart::Series& want, int count, int cols, const char* what) {
    for (int r = 1; r <= count; ++r)
        for (int c = 0; c < cols; ++c) ASSERT_EQ(got(r, c), want(r, c)) << what << " row " << r << " column " << c;
}

// Stock 2330 from Mon 3 Feb to Wed 30 Apr 2014 (63 weekdays), with days
// without trade, chip values and an ex-rights day; values that single
// precision does not hold exactly.
class OnlineReload : public ::testing::Test {
protected:
    OnlineReload() {
        folder.add_stock("2330", "台積電");
        const auto keys = test_support::weekday_keys({2014, 2, 3}, 63);
        std::vector<test_support::day_bar> days;
        for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
            const double o = 50 + (i % 7) * 0.37 + i * 0.11;
            test_support::day_bar b{
                keys[static_cast<std::size_t>(i)], o, o + 1.13, o - 0.91, o + 0.27, 1000.0 + i * 7, 0.3};
            if (i % 9 == 4) b.o = b.h = b.l = b.c = 0;  // no trade
            b.extra = {{"stk_num", 10 + i},   {"f_diff", i * 1.3 - 20}, {"ts_today_qty", 100 + i},
                       {"ts_ch_baln", i % 3}, {"f_total", 5000 - i},    {"in_qty", i * 0.7}};
            if (i == 30) b.extra.push_back({"stk_mark", "X"});
            days.push_back(b);
        }
        folder.add_day_bars("2330", days);
        state.cur_stk = "2330  台積電";
        auto load = chart::load_stock({state.cur_stk});
        chart::apply_stock_load(state, load);
    }

    void write_today(const std::string& key, double o, double h, double l, double c, double qty) {
        auto user = folder.open(db::Database::user);
        db::upsert_day_row(
            user, "2330", key,
            {{"stk_o", o}, {"stk_h", h}, {"stk_l", l}, {"stk_c", c}, {"stk_diff", 0.5}, {"stk_qty", qty}});
    }

    void expect_as_whole_load() {
        auto whole = chart::load_stock({state.cur_stk});
        ASSERT_EQ(state.day_count, whole.day_count);
        ASSERT_EQ(state.week_count, whole.week_count);
        ASSERT_EQ(state.month_count, whole.month_count);
        EXPECT_EQ(state.last_bar_date, whole.last_bar_date);
        expect_same_rows(state.day_series, whole.day_series, whole.day_count, chart::kDayCols, "day");
        expect_same_rows(state.week_series, whole.week_series, whole.week_count, 9, "week");
        expect_same_rows(state.week_chip_series, whole.week_chip_series, whole.week_count, 14, "week chips");
        expect_same_rows(state.month_series, whole.month_series, whole.month_count, 9, "month");
        expect_same_rows(state.month_chip_series, whole.month_chip_series, whole.month_count, 14, "month chips");
        // The weekly trend's bars, which no drawing reads again.
        ASSERT_EQ(state.trend_week_count, whole.trend_week_count);
        expect_same_rows(state.trend_week_bars, whole.trend_week_bars, whole.trend_week_count, chart::kTrendWeekCols,
                         "trend week");
        EXPECT_EQ(state.trend_week_key, chart::week_bars_key(whole.code, whole.last_bar_date));
        // The day rows the drawings read, as the whole load reads them, with
        // the chip cells the chip pane has read.
        chart::StockRows got_rows = state.stock_rows, want_rows = whole.stock_rows;
        ASSERT_FALSE(want_rows.rows.empty());
        auto user = folder.open(db::Database::user);
        for (chart::StockRows* rows : {&got_rows, &want_rows})
            chart::read_chip_rows(*rows, user, rows->rows.front().key, rows->rows.back().key);
        const std::vector<chart::StockRow>&got = got_rows.rows, &want = want_rows.rows;
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t r = 0; r < want.size(); ++r) {
            ASSERT_EQ(got[r].key, want[r].key);
            ASSERT_EQ(got[r].inout, want[r].inout) << got[r].key;
            ASSERT_EQ(got[r].chips, want[r].chips) << got[r].key;
        }
    }

    // Today's bar written day after day, each time followed by a tail refresh.
    void expect_tails_as_whole_loads() {
        struct Today {
            const char* what;
            const char* key;
            double o, h, l, c, qty;
        };
        const Today days[] = {
            {"today's bar rewritten", "A30430", 57.1, 58.3, 56.9, 57.77, 1500},
            {"a new month in the same week", "A30501", 57.7, 59.13, 57.2, 58.41, 1700},
            {"the same week and month", "A30502", 58.4, 58.9, 57.03, 57.5, 900},
            {"a new week", "A30505", 57.5, 60.7, 57.5, 60.33, 2100},
            {"a day without trade", "A30506", 0, 0, 0, 0, 0},
        };
        for (const Today& t : days) {
            SCOPED_TRACE(t.what);
            write_today(t.key, t.o, t.h, t.l, t.c, t.qty);
            auto user = folder.open(db::Database::user);
            ASSERT_TRUE(chart::refresh_series_tail(state, user, "2330"));
            chart::refresh_stock_rows(state.stock_rows, user);  // as the online reload does
            expect_as_whole_load();
        }
    }

    test_support::DataFolder folder;
    chart::ChartState state;
};

TEST_F(OnlineReload, TailsMatchAWholeLoadDayAfterDay) { expect_tails_as_whole_loads(); }

// After the chart window's load, which leaves the week and month chips for
// later, the first tail reads them before it adds its own.
TEST_F(OnlineReload, TailsAfterALoadWithoutChipsMatchAWholeLoad) {
    auto load = chart::load_stock({state.cur_stk, 1, true, {}, true});
    ASSERT_FALSE(load.chips_read);
    chart::apply_stock_load(state, load);
    expect_tails_as_whole_loads();
}

// A history of more weeks than the weekly trend's bars hold: the tail's new
// week pushes the oldest out, as a whole load keeps the newest.
TEST(OnlineReloadLongHistory, TheWeeklyTrendKeepsItsNewestWeeks) {
    test_support::DataFolder folder;
    folder.add_stock("2330", "台積電");
    const auto keys = test_support::weekday_keys({1990, 1, 2}, 5 * (chart::kTrendWeekRows + 50));
    std::vector<test_support::day_bar> days;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const double o = 50 + static_cast<double>(i % 13) * 0.5;
        days.push_back({keys[i], o, o + 1, o - 1, o + 0.25, 1000, 0.25});
    }
    folder.add_day_bars("2330", days);
    chart::ChartState state;
    state.cur_stk = "2330  台積電";
    auto load = chart::load_stock({state.cur_stk});
    chart::apply_stock_load(state, load);
    ASSERT_EQ(state.trend_week_count, chart::kTrendWeekRows - 1);
    const float oldest = state.trend_week_bars(1, col::date);
    const auto next = test_support::weekday_keys(*common::date_from_key(keys.back()), 6);
    {
        auto user = folder.open(db::Database::user);
        for (std::size_t i = 1; i < next.size(); ++i)
            db::upsert_day_row(
                user, "2330", next[i],
                {{"stk_o", 52.0}, {"stk_h", 54.0}, {"stk_l", 51.0}, {"stk_c", 53.5}, {"stk_qty", 900.0}});
        ASSERT_TRUE(chart::refresh_series_tail(state, user, "2330"));
    }
    auto whole = chart::load_stock({state.cur_stk});
    ASSERT_EQ(state.trend_week_count, whole.trend_week_count);
    EXPECT_GT(state.trend_week_bars(1, col::date), oldest);
    expect_same_rows(state.trend_week_bars, whole.trend_week_bars, whole.trend_week_count, chart::kTrendWeekCols,
                     "trend week");
}

TEST_F(OnlineReload, AHistoryTooShortForATailNeedsAWholeLoad) {
    state.week_count = 2;
    auto user = folder.open(db::Database::user);
    EXPECT_FALSE(chart::refresh_series_tail(state, user, "2330"));
    state.week_count = 3;
    state.load_notice = "資料超過圖表容量";
    EXPECT_FALSE(chart::refresh_series_tail(state, user, "2330"));
}

class OnlineReloadWindow : public ChartWindowTest {
protected:
    OnlineReloadWindow() {
        folder.add_stock("1101", "台泥");
        folder.add_day_bars("1101", {{"A30102", 14, 14.5, 13.8, 14.1, 800}, {"A30103", 14.1, 15, 14, 14.8, 900}});
        folder.add_min_bars("1101", {{"A30103", "0900", 14.1, 14.3, 14, 14.2, 10}});
    }
};

// In a minute period the day table is not written: only the five-minute
// series is read again. Offline, the reload is a whole load.
TEST_F(OnlineReloadWindow, MinutePeriodsReadOnlyTheFiveMinuteRows) {
    auto& w = static_cast<chart::f_pan&>(ui::show_form("f_pan"));
    w.Timer1.set_enabled(false);
    chart::ChartState& s = chart::chart_state();
    s.online_on = -1;
    s.period_mode = 30;
    s.day_count = 77;  // a whole load would set it back to 2
    s.min_count = 0;
    EXPECT_TRUE(chart::reload_online(w));
    EXPECT_EQ(s.day_count, 77);
    EXPECT_EQ(s.min_count, 1);
    EXPECT_EQ(s.minute_period, 30);

    s.online_on = 0;
    s.period_mode = 1;
    EXPECT_TRUE(chart::reload_online(w));
    EXPECT_EQ(s.day_count, 2);
}

}  // namespace
