// The five-minute series, the minute bars built from it, and the weekly
// trend bars of the stock's load.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/chart_state.h"
#include "chart/shell/min_series.h"
#include "chart/shell/stock_loader.h"
#include "chart/shell/time_tables.h"
#include "chart/trend/week_arrows.h"
#include "support/data_folder.h"

namespace {

namespace col = chart::col;

// Two days of stock 2330 as minuate.fan stores them (slots named by their
// start time):
//   2 Jan 2014: the last five slots, 13:05 to 13:30, so the data start in the
//               middle of a 10-, 20- and 60-minute bar;
//   3 Jan 2014: 09:00 to 10:10, with the slot "0920" missing; the first slot
//               is stored as "0900".
std::vector<test_support::min_bar> fixture_rows() {
    return {
        {"A30102", "1305", 10, 11, 9, 10, 1},    {"A30102", "1310", 10, 12, 9, 11, 2},
        {"A30102", "1315", 11, 12, 10, 12, 3},   {"A30102", "1320", 12, 13, 11, 12, 4},
        {"A30102", "1325", 12, 14, 12, 13, 5},   {"A30103", "0900", 13, 15, 12, 14, 10},
        {"A30103", "0905", 14, 16, 13, 15, 20},  {"A30103", "0910", 15, 15, 11, 12, 30},
        {"A30103", "0915", 12, 13, 12, 13, 40},  {"A30103", "0925", 13, 20, 13, 19, 50},
        {"A30103", "0930", 19, 19, 17, 18, 60},  {"A30103", "0935", 18, 18, 16, 17, 70},
        {"A30103", "0940", 17, 18, 15, 16, 80},  {"A30103", "0945", 16, 17, 16, 17, 90},
        {"A30103", "0950", 17, 17, 14, 15, 100}, {"A30103", "0955", 15, 16, 15, 16, 110},
        {"A30103", "1000", 16, 18, 16, 18, 120}, {"A30103", "1005", 18, 19, 18, 19, 130},
    };
}

class MinSeries : public ::testing::Test {
protected:
    MinSeries() {
        folder.add_min_bars("2330", fixture_rows());
        state.min_slot_table = chart::make_min_slot_table();
        state.min_rows_max = chart::kMinRowsMax;
    }
    void load() { state.min_count = chart::read_min_series("2330", state.min_rows_max, state.min_series); }

    test_support::DataFolder folder;
    chart::ChartState state;
};

TEST_F(MinSeries, RowsAreReadOldestFirstWithTheSlotEndAsTheirTime) {
    load();
    const auto& m = state.min_series;
    ASSERT_EQ(state.min_count, 18);
    EXPECT_EQ(m(1, col::date), 1030102);
    EXPECT_EQ(m(1, col::mark), 1310);  // stored "1305"
    EXPECT_EQ(m(5, col::mark), 1330);  // stored "1325", the last slot
    EXPECT_EQ(m(6, col::date), 1030103);
    EXPECT_EQ(m(6, col::mark), 905);  // stored "0900"
    EXPECT_EQ(m(6, col::open), 13);
    EXPECT_EQ(m(6, col::volume), 10);
    EXPECT_EQ(m(1, col::change), 0);
    EXPECT_EQ(m(6, col::change), 1);  // 14 - 13

    // Only the newest rows are taken.
    chart::Series few(chart::kMinRows, chart::kMinCols);
    ASSERT_EQ(chart::read_min_series("2330", 3, few), 3);
    EXPECT_EQ(few(1, col::mark), 1000);
    EXPECT_EQ(few(3, col::mark), 1010);
    EXPECT_EQ(few(3, col::close), 19);
    EXPECT_EQ(few(1, col::change), 0);
}

TEST_F(MinSeries, AMissingTableFailsAndAnEmptyOneGivesNoRows) {
    chart::Series s(chart::kMinRows, chart::kMinCols);
    EXPECT_THROW(chart::read_min_series("1101", 1620, s), chart::MinSeriesError);
    folder.create_code_table(db::CodeTable::minute, "1101");
    EXPECT_EQ(chart::read_min_series("1101", 1620, s), 0);
}

struct Bar {
    float date, label, o, h, l, c, chg, vol;
};

struct PeriodCase {
    int period;
    std::vector<Bar> bars;
    float hidden_volume;  // the rows before the first start slot, in row 0
};

// The bars each period makes of the fixture: 2 Jan holds only the end of the
// day (its first rows go to the hidden row 0, all of them for 60 minutes);
// the stored "0900" slot opens the first bar of 3 Jan; the missing slot 09:20
// to 09:25 opens no bar, its day's later rows join the bar before.
const std::vector<PeriodCase> kPeriods = {
    {10,
     {{1030102, 1320, 10, 12, 9, 12, 2, 5},
      {1030102, 1330, 12, 14, 11, 13, 1, 9},
      {1030103, 910, 13, 16, 12, 15, 2, 30},
      {1030103, 920, 15, 20, 11, 19, 4, 120},
      {1030103, 940, 19, 19, 16, 17, -2, 130},
      {1030103, 950, 17, 18, 15, 17, 0, 170},
      {1030103, 1000, 17, 17, 14, 16, -1, 210},
      {1030103, 1010, 16, 19, 16, 19, 3, 250}},
     1},
    {20,
     {{1030102, 1330, 12, 14, 11, 13, 1, 9},
      {1030103, 920, 13, 20, 11, 17, 4, 280},
      {1030103, 1000, 17, 18, 14, 16, -1, 380},
      {1030103, 1020, 16, 19, 16, 19, 3, 250}},
     6},
    {60,
     {{1030103, 1000, 13, 20, 11, 16, 3, 660},  //
      {1030103, 1100, 16, 19, 16, 19, 3, 250}},
     15},
};

TEST_F(MinSeries, BarsOfLongerPeriods) {
    load();
    for (const PeriodCase& pc : kPeriods) {
        SCOPED_TRACE("period " + std::to_string(pc.period));
        state.disp_series(1, col::marker) = 7;
        state.disp_series(1, col::disp_trades) = 8;
        state.minute_period = pc.period;
        chart::build_min_bars(state);

        EXPECT_EQ(state.period_mode, pc.period);
        EXPECT_EQ(state.minute_period, 0);
        ASSERT_EQ(state.last_bar, static_cast<int>(pc.bars.size()));
        EXPECT_EQ(state.end_bar, state.last_bar);
        const auto& d = state.disp_series;
        for (std::size_t i = 0; i < pc.bars.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            const Bar& b = pc.bars[i];
            SCOPED_TRACE("bar " + std::to_string(n));
            EXPECT_EQ(d(n, col::date), b.date);
            EXPECT_EQ(d(n, col::mark), b.label);
            EXPECT_EQ(d(n, col::open), b.o);
            EXPECT_EQ(d(n, col::high), b.h);
            EXPECT_EQ(d(n, col::low), b.l);
            EXPECT_EQ(d(n, col::close), b.c);
            EXPECT_EQ(d(n, col::change), b.chg);
            EXPECT_EQ(d(n, col::volume), b.vol);
        }
        EXPECT_EQ(d(0, col::volume), pc.hidden_volume);
        EXPECT_EQ(d(1, col::marker), 7);  // columns 8 and 9 are not touched
        EXPECT_EQ(d(1, col::disp_trades), 8);
    }
}

TEST_F(MinSeries, FiveMinuteBarsAreTheRowsAndNoRequestBuildsNothing) {
    load();
    state.minute_period = 5;
    chart::build_min_bars(state);
    EXPECT_EQ(state.period_mode, 5);
    EXPECT_EQ(state.last_bar, 18);
    EXPECT_EQ(state.disp_series(6, col::mark), 905);
    EXPECT_EQ(state.disp_series(18, col::close), 19);
    EXPECT_EQ(state.disp_series(1, col::change), 0);
    EXPECT_EQ(state.disp_series(0, col::volume), 0);

    state.disp_series(1, col::close) = 99;
    chart::build_min_bars(state);  // minute_period is 0
    EXPECT_EQ(state.period_mode, 5);
    EXPECT_EQ(state.disp_series(1, col::close), 99);
}

// The weekly trend bars the stock's load builds: the turn of the year
// breaks the week; a day without trade keeps its stored high and low and
// takes no part in the close; the first week starts from its first open.
TEST(TrendWeekBars, TheLoadBuildsThemFromTheRowsOwnHighsAndLows) {
    test_support::DataFolder folder;
    folder.add_stock("1101", "台泥");
    folder.add_day_bars("1101", {{"A21226", 10, 11, 9, 10.5, 100},   // Thu 26 Dec 2013
                                 {"A21227", 0, 0, 0, 0, 5},          // Fri, no trade
                                 {"A21230", 10.5, 12, 10, 11, 200},  // Mon 30 Dec
                                 {"A21231", 11, 11.5, 8, 9, 300},    // Tue 31 Dec
                                 {"A30102", 0, 13, 9.5, 12, 400},    // Thu 2 Jan 2014: a new week number, no open
                                 {"A30103", 12, 12.5, 11, 12.2, 500},
                                 {"A30106", 0, 16, 0, 0, 10}});  // Mon 6 Jan: no trade, a stored high
    chart::ChartState s;
    s.cur_stk = "1101  台泥";
    chart::StockLoad load = chart::load_stock({s.cur_stk, 1, false, {}, true});
    chart::apply_stock_load(s, load);
    ASSERT_EQ(s.trend_week_count, 4);
    EXPECT_EQ(s.trend_week_key, chart::week_bars_key("1101", "A30106"));
    const std::vector<Bar> want = {
        {1021227, 0, 10, 11, 9, 10.5f, 10.5f, 105},
        {1021231, 0, 10.5f, 12, 8, 9, -1.5f, 500},
        {1030103, 0, 9, 13, 9.5f, 12.2f, 3.2f, 900},
        {1030106, 0, 12.2f, 16, 12.2f, 12.2f, 0, 10},
    };
    for (int n = 1; n <= 4; ++n) {
        const Bar& b = want[static_cast<std::size_t>(n - 1)];
        SCOPED_TRACE("week " + std::to_string(n));
        EXPECT_EQ(s.trend_week_bars(n, col::date), b.date);
        EXPECT_FLOAT_EQ(s.trend_week_bars(n, col::open), b.o);
        EXPECT_FLOAT_EQ(s.trend_week_bars(n, col::high), b.h);
        EXPECT_FLOAT_EQ(s.trend_week_bars(n, col::low), b.l);
        EXPECT_FLOAT_EQ(s.trend_week_bars(n, col::close), b.c);
        EXPECT_FLOAT_EQ(s.trend_week_bars(n, col::change), b.chg);
        EXPECT_EQ(s.trend_week_bars(n, col::mark), 0);
        EXPECT_EQ(s.trend_week_bars(n, col::volume), b.vol);
    }
}

// Week 43 of 2013 and week 43 of 2014, a year apart, stay two bars.
TEST(TrendWeekBars, TheSameWeekNumberAYearApartIsTwoBars) {
    test_support::DataFolder folder;
    folder.add_stock("1102", "亞泥");
    folder.add_day_bars("1102", {{"A21025", 10, 11, 9, 10.5, 100}, {"A31024", 20, 21, 19, 20.5, 200}});
    chart::ChartState s;
    s.cur_stk = "1102  亞泥";
    chart::StockLoad load = chart::load_stock({s.cur_stk, 1, false, {}, true});
    chart::apply_stock_load(s, load);
    ASSERT_EQ(s.trend_week_count, 2);
    EXPECT_FLOAT_EQ(s.trend_week_bars(2, col::low), 19);
}

}  // namespace
