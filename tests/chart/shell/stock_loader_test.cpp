// Loading a stock into the day, week and month series and the fundamentals
// captions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart_state.h"
#include "chart/shell/bar_dates.h"
#include "chart/shell/stock_loader.h"
#include "chart/trend/stock_rows.h"
#include "common/dates.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/names.h"
#include "data/db/schema.h"
#include "indicators/calendar_bars.h"
#include "indicators/period_bars.h"
#include "sample_data/builder.h"
#include "support/data_folder.h"
#include "support/temp_dir.h"

namespace {

using chart::col::change;
using chart::col::close;
using chart::col::date;
using chart::col::high;
using chart::col::low;
using chart::col::mark;
using chart::col::open;
using chart::col::trades;
using chart::col::volume;

// Ten days of stock 1101 from 24 Oct 2013 to 3 Jan 2014:
//   week 1: Thu 24, Fri 25 Oct
//   week 2: Mon 28 .. Fri 1 Nov, across the end of October; Tue 29 Oct has
//           no trade (and no number of trades)
//   week 3: Mon 30, Tue 31 Dec 2013 (30 Dec an ex-rights day with balance 0)
//   week 4: Thu 2, Fri 3 Jan 2014, the same Sunday-to-Saturday week as week 3
//           but the first week of a new year
test_support::day_bar day(const char* key, double o, double h, double l, double c, double qty, double num,
                          double f_diff, double ts_today, double baln) {
    test_support::day_bar b{key, o, h, l, c, qty, 0.1};
    b.extra = {{"stk_num", num}, {"f_diff", f_diff}, {"ts_today_qty", ts_today}, {"ts_ch_baln", baln}};
    return b;
}

std::vector<test_support::day_bar> fixture_days() {
    std::vector<test_support::day_bar> d{
        day("A21024", 10, 11, 9.5, 10.5, 100, 10, 1, 50, 3),    day("A21025", 10.5, 12, 10, 11.5, 200, 20, 2, 51, 4),
        day("A21028", 11.5, 12.5, 11, 12, 300, 30, -1, 52, 5),  day("A21029", 0, 0, 0, 0, 5, 0, 4, 53, 6),
        day("A21031", 12, 13, 11.8, 12.8, 400, 40, 5, 54, 7),   day("A21101", 12.8, 13.5, 12.5, 13, 500, 50, 6, 55, 8),
        day("A21230", 13, 14, 12, 13.5, 600, 60, 7, 56, 0),     day("A21231", 13.5, 14.2, 13.2, 14, 700, 70, 8, 57, 1),
        day("A30102", 14, 14.5, 13.8, 14.1, 800, 80, 9, 58, 2), day("A30103", 14.1, 15, 14, 14.8, 900, 90, 10, 59, 3),
    };
    d[3].extra[0] = {"stk_num", nullptr};
    d[6].extra.push_back({"stk_mark", "X"});
    return d;
}

class StockLoader : public ::testing::Test {
protected:
    StockLoader() {
        folder.add_stock("1101", "台泥");
        folder.add_day_bars("1101", fixture_days());
        // Rows dated up to "800101" are not read.
        folder.add_day_bars("1101", {{"791231", 1, 1, 1, 1, 1}});
    }
    chart::StockLoad load(const std::string& cur_stk = "1101  台泥") { return chart::load_stock({cur_stk}); }

    test_support::DataFolder folder;
};

TEST_F(StockLoader, DaysOverAYearEnd) {
    const chart::StockLoad s = load();
    ASSERT_EQ(s.day_count, 10);
    EXPECT_EQ(s.last_bar_date, "A30103");
    EXPECT_TRUE(s.load_notice.empty());
    const chart::Series& d = s.day_series;
    EXPECT_EQ(d(1, date), 1021024);
    EXPECT_EQ(d(10, date), 1030103);
    EXPECT_FLOAT_EQ(d(1, change), 0.1f);
    // The day without trade is a flat bar at the previous close, keeping its volume.
    for (int c : {open, high, low, close}) EXPECT_FLOAT_EQ(d(4, c), 12.0f) << c;
    EXPECT_FLOAT_EQ(d(4, volume), 5);
    EXPECT_FLOAT_EQ(d(4, trades), 1);  // no number of trades counts as one
    EXPECT_FLOAT_EQ(d(3, trades), 30);
    // Column 6: the balance + 1, negated on an ex-rights day (balance 0 gives -1).
    EXPECT_FLOAT_EQ(d(3, mark), 6);
    EXPECT_FLOAT_EQ(d(7, mark), -1);
    EXPECT_FLOAT_EQ(d(8, mark), 2);
    for (int c = 0; c < chart::kDayCols; ++c) EXPECT_EQ(d(0, c), 0) << c;
}

TEST_F(StockLoader, WeeksAndMonthsAreSumsOfTheirDays) {
    const chart::StockLoad s = load();
    ASSERT_EQ(s.week_count, 4);
    ASSERT_EQ(s.month_count, 4);
    const chart::Series& d = s.day_series;
    const auto days = fixture_days();

    // Each week and month holds the days after the previous bar's date up to
    // its own; volume, trades and the summed chips are exact sums.
    auto check_sums = [&](const chart::Series& bars, const chart::Series& chips, int count, bool by_month) {
        int k = 1;
        for (int b = 1; b <= count; ++b) {
            float vol = 0, num = 0, f_diff = 0, baln = 0, last_ts = 0;
            for (; k <= s.day_count; ++k) {
                const int day_no = static_cast<int>(d(k, date));
                const int bar_no = static_cast<int>(bars(b, date));
                if (by_month ? day_no / 100 > bar_no : day_no > bar_no) break;
                vol += d(k, volume);
                num += d(k, trades);
                const auto& row = days[k - 1];
                f_diff += static_cast<float>(row.extra[1].second.as_real());
                baln += static_cast<float>(row.extra[3].second.as_real());
                last_ts = static_cast<float>(row.extra[2].second.as_real());
            }
            EXPECT_FLOAT_EQ(bars(b, volume), vol) << "bar " << b;
            EXPECT_FLOAT_EQ(bars(b, trades), num) << "bar " << b;
            EXPECT_FLOAT_EQ(chips(b, chart::chip::f_diff), f_diff) << "bar " << b;
            EXPECT_FLOAT_EQ(chips(b, chart::chip::ts_ch_baln), baln) << "bar " << b;
            EXPECT_FLOAT_EQ(chips(b, chart::chip::ts_today_qty), last_ts) << "bar " << b;
            EXPECT_EQ(bars(b, mark), 0);
        }
        EXPECT_EQ(k, s.day_count + 1);
    };
    check_sums(s.week_series, s.week_chip_series, s.week_count, false);
    check_sums(s.month_series, s.month_chip_series, s.month_count, true);

    const chart::Series& w = s.week_series;
    // Weeks carry the date of their last trading day; the week of 28 Oct to
    // 1 Nov is one bar across the month end; 31 Dec and 2 Jan are two weeks.
    EXPECT_EQ(w(1, date), 1021025);
    EXPECT_EQ(w(2, date), 1021101);
    EXPECT_EQ(w(3, date), 1021231);
    EXPECT_EQ(w(4, date), 1030103);
    // The first week's change is its close (row 0 holds 0).
    EXPECT_FLOAT_EQ(w(1, change), w(1, close));
    EXPECT_FLOAT_EQ(w(1, close), 11.5f);
    EXPECT_FLOAT_EQ(w(1, high), 12);
    EXPECT_FLOAT_EQ(w(1, low), 9.5f);
    // The no-trade day keeps the week's close; its flat price takes part in high and low.
    EXPECT_FLOAT_EQ(w(2, open), 11.5f);
    EXPECT_FLOAT_EQ(w(2, high), 13.5f);
    EXPECT_FLOAT_EQ(w(2, low), 11);
    EXPECT_FLOAT_EQ(w(2, close), 13);
    EXPECT_FLOAT_EQ(w(2, change), 13.0f - 11.5f);

    const chart::Series& m = s.month_series;
    EXPECT_EQ(m(1, date), 10210);
    EXPECT_EQ(m(2, date), 10211);
    EXPECT_EQ(m(3, date), 10212);
    EXPECT_EQ(m(4, date), 10301);
    EXPECT_FLOAT_EQ(m(1, change), m(1, close));
    EXPECT_FLOAT_EQ(m(1, close), 12.8f);
    EXPECT_FLOAT_EQ(m(2, open), 12.8f);
    EXPECT_FLOAT_EQ(m(2, change), 13.0f - 12.8f);
}

TEST_F(StockLoader, CaptionsFromCombFan) {
    folder.insert(db::Database::comb, "profile", {{"stk_no", "1101"}, {"fd1", 369.4}});
    folder.add_alldata("1101", {{"A30103", 14.1, 15, 14, 14.8, 900}});
    folder.exec(db::Database::comb, "update alldata set stk_brate = 12.5, f_rate = 30.25 where stk_no = '1101'");
    folder.insert(db::Database::comb, "pres",
                  {{"stk_no", "1101"}, {"price", 14.5}, {"wt", 3}, {"f_hold", 10}, {"t_hold", 20}, {"s_hold", 5}});

    const chart::StockLoad s = load();
    EXPECT_EQ(s.stkno, "1101");
    EXPECT_EQ(s.stkname, " 台泥");  // up to ten characters from the sixth
    EXPECT_EQ(s.stk_num, "個股股本: 369.4億");
    EXPECT_EQ(s.eps, "本益比值: 12.5");
    EXPECT_EQ(s.f_rate, "外資持股: 30.25%");
    EXPECT_EQ(s.net_val, "每股淨值:");
    EXPECT_EQ(s.ips, "每股盈餘:");
    EXPECT_EQ(s.mon_incm, "上市／櫃: 上市");
    ASSERT_EQ(s.pres_count, 1);
    EXPECT_FLOAT_EQ(s.pres_levels(1, chart::pres_col::price), 14.5f);
    EXPECT_FLOAT_EQ(s.pres_levels(1, chart::pres_col::hold_sum), 35);
}

// The first load after the start-up finds the window's connections opened
// ahead, and sees the rows written after they were.
TEST_F(StockLoader, TheFirstLoadUsesTheConnectionsWarmedAtStartUp) {
    db::close_idle_connections();
    db::warm_kept_connections();
    db::wait_for_warm_connections();
    folder.add_day_bars("1101", {{"A30106", 15, 16, 14, 15.5, 1000}});
    const std::int64_t opened = db::connections_opened();
    const chart::StockLoad s = load();
    EXPECT_EQ(db::connections_opened(), opened);
    EXPECT_EQ(s.day_count, 11);
    EXPECT_EQ(s.last_bar_date, "A30106");
    db::close_idle_connections();
}

TEST_F(StockLoader, CodesThatCannotBeLoaded) {
    folder.add_stock("2330", "台積電");  // listed, but no day table
    struct Case {
        std::string cur_stk;
        std::string in_message;
    } cases[] = {
        {"", "股票代號錯誤"},     {"12", "股票代號錯誤"},           {"1'--  x", "股票代號錯誤"},
        {"11.1", "股票代號錯誤"}, {"9999  無此股", "股票代號錯誤"}, {"2330  台積電", "沒有日資料表"},
    };
    for (const Case& c : cases) {
        try {
            load(c.cur_stk);
            ADD_FAILURE() << "loaded: " << c.cur_stk;
        } catch (const chart::StockLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.in_message), std::string::npos) << c.cur_stk << ": " << e.what();
        }
    }
    folder.add_day_bars("2330", {});
    EXPECT_THROW(load("2330  台積電"), chart::StockLoadError);  // a table without rows
}

// A row whose date is no valid key, or with an empty price, refuses the
// load and is named; no number of trades and no mark load.
TEST_F(StockLoader, RowsThatCannotBeReadAreNamed) {
    struct Case {
        const char* change;
        const char* undo;
        const char* in_message;  // empty: the load succeeds
    } cases[] = {
        {"update \"1101\" set stk_c = null where stk_date = 'A21031'",
         "update \"1101\" set stk_c = 12.8 where stk_date = 'A21031'", "A21031 的 stk_c 沒有數值"},
        {"update \"1101\" set stk_qty = null, stk_num = null where stk_date = 'A21029'",
         "update \"1101\" set stk_qty = 5 where stk_date = 'A21029'", "A21029 的 stk_qty 沒有數值"},
        {"update \"1101\" set stk_num = null, stk_mark = null where stk_date = 'A21230'",
         "update \"1101\" set stk_num = 60, stk_mark = 'X' where stk_date = 'A21230'", ""},
        // Past the end of the month of the row before, a letter for a digit,
        // the 29th of February of a common year, day 0.
        {"insert into \"1101\" (stk_date, stk_o, stk_h, stk_l, stk_c, stk_diff, stk_qty, ts_ch_baln) "
         "values ('A21032', 1, 1, 1, 1, 0, 1, 0)",
         "delete from \"1101\" where stk_date = 'A21032'", "資料日期錯誤 \"A21032\""},
        {"insert into \"1101\" (stk_date, stk_o, stk_h, stk_l, stk_c, stk_diff, stk_qty, ts_ch_baln) "
         "values ('A2103x', 1, 1, 1, 1, 0, 1, 0)",
         "delete from \"1101\" where stk_date = 'A2103x'", "資料日期錯誤 \"A2103x\""},
        {"insert into \"1101\" (stk_date, stk_o, stk_h, stk_l, stk_c, stk_diff, stk_qty, ts_ch_baln) "
         "values ('A20229', 1, 1, 1, 1, 0, 1, 0)",
         "delete from \"1101\" where stk_date = 'A20229'", "資料日期錯誤 \"A20229\""},
        {"insert into \"1101\" (stk_date, stk_o, stk_h, stk_l, stk_c, stk_diff, stk_qty, ts_ch_baln) "
         "values ('A21100', 1, 1, 1, 1, 0, 1, 0)",
         "delete from \"1101\" where stk_date = 'A21100'", "資料日期錯誤 \"A21100\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        folder.exec(db::Database::user, c.change);
        try {
            const chart::StockLoad s = chart::load_stock({"1101  台泥", 1, false, {}, true});  // the price columns
            EXPECT_STREQ(c.in_message, "");
            EXPECT_FLOAT_EQ(s.day_series(7, mark), 1);  // balance 0 + 1, not an ex-rights day
            EXPECT_FLOAT_EQ(s.day_series(7, trades), 1);
        } catch (const chart::StockLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.in_message), std::string::npos) << e.what();
            EXPECT_STRNE(c.in_message, "");
        }
        folder.exec(db::Database::user, c.undo);
    }
    EXPECT_FLOAT_EQ(load().day_series(7, mark), -1);
}

// A data folder filled from the exchanges' public pages has no inner and
// outer volume, big orders or retail figures, and a share may miss its
// day-trade volume: such an empty cell is no data (it reads 0) in every
// period, and the load names the first one once instead of refusing the
// stock. An empty price still refuses it (RowsThatCannotBeReadAreNamed).
TEST_F(StockLoader, EmptyChipCellsAreNoDataAndNamedOnce) {
    folder.exec(db::Database::user, "update \"1101\" set in_qty = 2");
    folder.exec(db::Database::user, "update \"1101\" set in_qty = null where stk_date in ('A21025', 'A21101')");
    folder.exec(db::Database::user, "update \"1101\" set ts_ch_baln = null where stk_date = 'A21028'");
    for (bool prices_only : {false, true}) {
        SCOPED_TRACE(prices_only ? "prices only" : "all columns");
        // A day chart leaves its chips for later; a month chart reads them at once.
        const chart::StockLoad s = chart::load_stock({"1101  台泥", prices_only ? 1 : 3, false, {}, prices_only});
        ASSERT_EQ(s.day_count, 10);
        ASSERT_EQ(s.week_count, 4);
        EXPECT_FLOAT_EQ(s.day_series(3, mark), 1);  // no day-trade volume: balance 0 + 1
        if (prices_only) {
            EXPECT_EQ(s.empty_cell_notice, "資料欄位沒有數值（A21028 的 ts_ch_baln），以無資料計");
            continue;
        }
        EXPECT_EQ(s.empty_cell_notice, "資料欄位沒有數值（A21025 的 in_qty），以無資料計");
        // Week 1 (24, 25 Oct) and week 2 (28 Oct .. 1 Nov) sum the cells that hold numbers.
        EXPECT_FLOAT_EQ(s.week_chip_series(1, chart::chip::in_qty), 2);
        EXPECT_FLOAT_EQ(s.week_chip_series(2, chart::chip::in_qty), 6);
        EXPECT_FLOAT_EQ(s.week_chip_series(2, chart::chip::ts_ch_baln), 6 + 7 + 8);
        EXPECT_FLOAT_EQ(s.month_chip_series(1, chart::chip::in_qty), 2 + 2 + 2 + 2);
    }
    folder.exec(db::Database::user, "update \"1101\" set in_qty = 2, ts_ch_baln = 5");
    EXPECT_EQ(chart::load_stock({"1101  台泥", 3}).empty_cell_notice, "");
}

TEST_F(StockLoader, OnlineTodaysBarIsWrittenInDayPeriodsOnly) {
    chart::StockLoadRequest r{"1101  台泥", 1, true, {1030106, 15, 15.5, 14.9, 15.2, 0.4f, 1101, 1000}};
    chart::StockLoad s = chart::load_stock(r);
    ASSERT_EQ(s.day_count, 11);
    EXPECT_EQ(s.last_bar_date, "A30106");
    EXPECT_FLOAT_EQ(s.day_series(11, close), 15.2f);
    EXPECT_FLOAT_EQ(s.day_series(11, volume), 1000);

    // The next refresh updates the same row.
    r.today_bar[4] = 15.3f;
    s = chart::load_stock(r);
    EXPECT_EQ(s.day_count, 11);
    EXPECT_FLOAT_EQ(s.day_series(11, close), 15.3f);

    // A minute period, or a bar of another stock, writes nothing.
    r.today_bar[0] = 1030107;
    r.period_mode = 30;
    EXPECT_EQ(chart::load_stock(r).day_count, 11);
    r.period_mode = 1;
    r.today_bar[6] = 2330;
    EXPECT_EQ(chart::load_stock(r).day_count, 11);
}

// The rows a drawing is given, row for row and cell for cell, their chip
// cells once the chip pane has had them read for the rows a bar can reach
// (those after "800101"; the rows up to it keep the load's cells only).
void expect_same_rows(chart::StockRows got, const chart::StockRows& want) {
    EXPECT_EQ(got.code, want.code);
    EXPECT_EQ(got.table, want.table);
    EXPECT_EQ(got.failure, want.failure);
    ASSERT_EQ(got.rows.size(), want.rows.size());
    if (!got.rows.empty() && got.failure.empty()) {
        auto user = db::open_db(db::Database::user);
        chart::read_chip_rows(got, user, "800102", got.rows.back().key);
    }
    for (std::size_t r = 0; r < want.rows.size(); ++r) {
        const chart::StockRow &g = got.rows[r], &w = want.rows[r];
        SCOPED_TRACE(w.key);
        EXPECT_EQ(g.key, w.key);
        EXPECT_EQ(g.date, w.date);
        EXPECT_EQ(g.inout, w.inout);
        EXPECT_EQ(g.inout_empty, w.inout_empty);
        EXPECT_EQ(g.breadth, w.breadth);
        EXPECT_EQ(g.breadth_empty, w.breadth_empty);
        if (g.chips_later) {
            EXPECT_LE(g.key, "800101");
            continue;
        }
        EXPECT_EQ(g.chips, w.chips);
        EXPECT_EQ(g.balances, w.balances);
        EXPECT_EQ(g.chips_empty, w.chips_empty);
    }
}

// The rows the drawings read come with the load, taken in its own pass over
// the day table: they are those a read of the table on its own gives, row
// for row and cell for cell, whichever way the pass goes (the table's order
// or the date index, all columns or the prices only), with empty cells kept
// in their rows, the rows up to "800101" first, the index's breadth counts,
// and a table whose columns for them are missing loaded with their read's
// failure. A missing chip column fails only the chip cells' read.
TEST_F(StockLoader, TheDrawingsRowsAreThoseOfTheirOwnRead) {
    folder.add_stock("000", "加權指數");
    std::vector<test_support::day_bar> index = fixture_days();
    for (std::size_t i = 0; i < index.size(); ++i)
        index[i].extra.insert(index[i].extra.end(), {{"h1_u", 100.0 + static_cast<double>(i)}, {"h1_d", 2.5 * i}});
    index[2].extra.back() = {"h1_d", nullptr};
    folder.add_day_bars("000", index);
    for (const char* table : {"\"1101\"", "\"000\""}) {
        const std::string t = table;
        folder.exec(db::Database::user, "update " + t + " set f_baln = null, out_qty = 7 where stk_date = 'A21101'");
        folder.exec(db::Database::user, "update " + t + " set b_sale = 3.25, m_baln = -4 where stk_date = 'A30102'");
        folder.exec(db::Database::user, "insert into " + t + " (stk_date, stk_o, stk_h, stk_l, stk_c, stk_diff, " +
                                            "stk_qty, ts_ch_baln, in_qty) values ('79', 1, 1, 1, 1, 0, 1, 0, 5)");
    }
    folder.add_day_bars("000", {{"800101", 1, 1, 1, 1, 1}});
    const auto own_read = [&](const std::string& code) {
        auto user = folder.open(db::Database::user);
        return chart::read_stock_rows(user, code);
    };
    // `prices`: only the loads of the price columns, which take an empty
    // in/out-flow cell.
    const auto check = [&](const std::string& what, bool prices = false) {
        for (const char* cur_stk : {"1101  台泥", "000  加權指數"}) {
            const std::string code = chart::code_of_stock(cur_stk);
            const chart::StockRows want = own_read(code);
            for (bool prices_only : {prices, true}) {
                SCOPED_TRACE(what + " " + code + (prices_only ? " prices only" : " all columns"));
                const chart::StockLoad load = chart::load_stock({cur_stk, 1, false, {}, prices_only});
                expect_same_rows(load.stock_rows, want);
            }
        }
    };
    {
        const chart::StockRows rows = own_read("1101");
        ASSERT_EQ(rows.rows.size(), 12u);
        EXPECT_EQ(rows.rows[0].key, "79");
        EXPECT_EQ(rows.rows[1].key, "791231");
        EXPECT_TRUE(rows.rows[7].chips_empty);
        EXPECT_FALSE(rows.rows[7].inout_empty);
        const chart::StockRows breadth = own_read("000");
        ASSERT_EQ(breadth.rows.size(), 12u);
        EXPECT_EQ(breadth.rows[2].breadth, (std::array<std::int64_t, 2>{100, 0}));
        EXPECT_FALSE(breadth.rows[4].breadth);
        EXPECT_TRUE(breadth.rows[4].breadth_empty);
        EXPECT_FALSE(breadth.rows[3].breadth_empty);
        EXPECT_FALSE(rows.rows[4].breadth_empty);  // no breadth columns
    }
    check("in date order");
    // Rows written out of date order: the pass goes through the date index.
    for (const char* table : {"\"1101\"", "\"000\""}) {
        const std::string t = table;
        folder.exec(db::Database::user, "create table moved as select * from " + t + " where stk_date < 'A21101'");
        folder.exec(db::Database::user, "delete from " + t + " where stk_date < 'A21101'");
        folder.exec(db::Database::user, "insert into " + t + " select * from moved");
        folder.exec(db::Database::user, "drop table moved");
    }
    check("out of date order");
    for (const char* table : {"\"1101\"", "\"000\""})
        folder.exec(db::Database::user,
                    "update " + std::string(table) + " set in_qty = null where stk_date = 'A21025'");
    EXPECT_TRUE(own_read("1101").rows[3].inout_empty);
    check("an empty in/out-flow cell", true);
    for (const char* table : {"\"1101\"", "\"000\""})
        folder.exec(db::Database::user, "update " + std::string(table) + " set in_qty = 1 where stk_date = 'A21025'");
    // Without a column the drawings read the load is the same, and their
    // rows hold the read's failure.
    folder.exec(db::Database::user, "alter table \"000\" drop column h1_u");
    const chart::StockRows failed = own_read("000");
    EXPECT_NE(failed.failure, "");
    check("without h1_u");
    EXPECT_EQ(chart::load_stock({"000  加權指數"}).day_count, 10);
    // Without a chip column the load and its in/out-flow rows are the same;
    // the chip cells' read fails, and keeps its failure.
    {
        const chart::StockRows want = own_read("1101");
        folder.exec(db::Database::user, "alter table \"1101\" drop column f_baln");
        EXPECT_NE(own_read("1101").failure, "");
        for (bool prices_only : {false, true}) {
            SCOPED_TRACE(prices_only ? "without f_baln, prices only" : "without f_baln, all columns");
            chart::StockLoad load = chart::load_stock({"1101  台泥", 1, false, {}, prices_only});
            chart::StockRows& rows = load.stock_rows;
            EXPECT_EQ(rows.failure, "");
            ASSERT_EQ(rows.rows.size(), want.rows.size());
            for (std::size_t r = 0; r < want.rows.size(); ++r) {
                EXPECT_EQ(rows.rows[r].key, want.rows[r].key);
                EXPECT_EQ(rows.rows[r].inout, want.rows[r].inout);
            }
            auto user = folder.open(db::Database::user);
            EXPECT_THROW(chart::read_chip_rows(rows, user, "800102", rows.rows.back().key), std::runtime_error);
            EXPECT_NE(rows.chips_failure, "");
            EXPECT_EQ(rows.failure, "");
        }
    }
}

// A table with more rows than a load keeps: the load keeps the newest rows,
// those a read of the whole table ends with, and the older ones read later
// give the whole read's rows, whichever way the pass goes, with the rows up
// to "800101", empty cells and the index's breadth counts. A failed read of
// the older rows keeps its message.
TEST_F(StockLoader, ALongTableKeepsItsNewestRowsAndReadsTheOlderOnesOnce) {
    const int days = chart::kHeldStockRows + 300;
    const std::vector<std::string> keys = test_support::weekday_keys(common::Date{2019, 1, 2}, days);
    folder.add_stock("2330", "台積電");
    folder.add_stock("000", "加權指數");
    for (const std::string code : {"2330", "000"}) {
        std::vector<test_support::day_bar> rows;
        for (int i = 0; i < days; ++i) {
            const double c = 11 + i % 5;
            test_support::day_bar b{
                keys[static_cast<std::size_t>(i)], c - 1, c + 1, c - 2, c, 100.0 + i, 0.5 * (i % 3 - 1)};
            b.extra = {{"in_qty", 1.0 + i % 4},        {"out_qty", 2.0 + i % 3},  {"f_diff", i % 9 - 4.0},
                       {"f_baln", 1000.0 + i},         {"b_sale", 0.25 * i},      {"ts_ch_baln", double(i % 6)},
                       {"ts_today_qty", 7.0 + i % 11}, {"stk_num", 30.0 + i % 13}};
            if (code == "000") b.extra.insert(b.extra.end(), {{"h1_u", 50.0 + i % 40}, {"h1_d", 3.5 + i % 20}});
            rows.push_back(b);
        }
        // Empty cells in an older row and in one of the newest.
        rows[5].extra[3] = {"f_baln", nullptr};
        rows[static_cast<std::size_t>(days - 3)].extra[3] = {"f_baln", nullptr};
        if (code == "000") rows[7].extra.back() = {"h1_d", nullptr};
        folder.add_day_bars(code, rows);
        folder.add_day_bars(code, {{"791231", 1, 1, 1, 1, 1}});
    }
    const auto check = [&](const std::string& what) {
        for (const char* cur_stk : {"2330  台積電", "000  加權指數"}) {
            const std::string code = chart::code_of_stock(cur_stk);
            auto user = folder.open(db::Database::user);
            const chart::StockRows whole = chart::read_stock_rows(user, code);
            ASSERT_EQ(whole.rows.size(), static_cast<std::size_t>(days) + 1);
            for (bool prices_only : {false, true}) {
                SCOPED_TRACE(what + " " + code + (prices_only ? " prices only" : " all columns"));
                const chart::StockLoad load = chart::load_stock({cur_stk, 1, false, {}, prices_only});
                EXPECT_EQ(load.day_count, days);
                chart::StockRows rows = load.stock_rows;
                EXPECT_TRUE(rows.older);
                // Some kHeldStockRows of them: in the table's order the rows
                // of the newest rowids, one of them up to 800101.
                ASSERT_LE(rows.rows.size(), static_cast<std::size_t>(chart::kHeldStockRows));
                ASSERT_GT(rows.rows.size(), static_cast<std::size_t>(chart::kRowsBeforeLastBar));
                chart::StockRows newest = whole;
                newest.rows.erase(newest.rows.begin(),
                                  newest.rows.end() - static_cast<std::ptrdiff_t>(rows.rows.size()));
                expect_same_rows(rows, newest);
                chart::read_older_stock_rows(rows, user);
                EXPECT_FALSE(rows.older);
                expect_same_rows(rows, whole);
            }
        }
    };
    check("in date order");
    // Rows written out of date order: the passes go through the date index.
    for (const char* table : {"\"2330\"", "\"000\""}) {
        const std::string t = table;
        const std::string before = " where stk_date < '" + keys[400] + "'";
        folder.exec(db::Database::user, "create table moved as select * from " + t + before);
        folder.exec(db::Database::user, "delete from " + t + before);
        folder.exec(db::Database::user, "insert into " + t + " select * from moved");
        folder.exec(db::Database::user, "drop table moved");
    }
    check("out of date order");

    chart::StockLoad load = chart::load_stock({"2330  台積電", 1, false, {}, true});
    folder.exec(db::Database::user, "alter table \"2330\" drop column f_baln");
    auto user = folder.open(db::Database::user);
    chart::read_older_stock_rows(load.stock_rows, user);
    EXPECT_NE(load.stock_rows.failure, "");
    EXPECT_TRUE(load.stock_rows.rows.empty());
    EXPECT_FALSE(load.stock_rows.older);
}

// ---- histories longer than the tables ---------------------------------------

void add_plain_day(chart::SeriesBuilder& b, const common::Date& d, double close) {
    const std::string key = common::date_key(d);
    chart::DayRow r;
    r.stk_date = key;
    r.stk_o = r.stk_h = r.stk_l = r.stk_c = close;
    r.stk_qty = 1;
    b.add(r);
}

// After a suspension of a year, Fri 25 Oct 2013 and Fri 24 Oct 2014 share
// week number 43: they are two week bars, each with its own prices.
TEST(SuspendedStock, DaysAYearApartWithTheSameWeekNumberAreTwoWeeks) {
    chart::SeriesBuilder b;
    add_plain_day(b, {2013, 10, 25}, 10);
    add_plain_day(b, {2014, 10, 24}, 20);
    chart::StockLoad s;
    b.finish(s);
    ASSERT_EQ(s.week_count, 2);
    EXPECT_EQ(s.week_series(1, date), 1021025);
    EXPECT_EQ(s.week_series(2, date), 1031024);
    EXPECT_FLOAT_EQ(s.week_series(1, high), 10);
    EXPECT_FLOAT_EQ(s.week_series(2, low), 20);
    EXPECT_FLOAT_EQ(s.week_series(2, change), 10);
}

// The week and month bars over days at every distance: next days, weekends,
// a week or two apart, across year ends and leap days, from ROC year 1 past
// year 100 (keys from "A0"), as calendar weeks and months of each day give.
TEST(WeeksAndMonths, AreTheCalendarWeeksAndMonthsOfTheirDays) {
    chart::SeriesBuilder b;
    ind::PeriodBarsByKeyChange weeks(ind::NoTradeDay::flat_at_previous_close);
    ind::PeriodBarsByKeyChange months(ind::NoTradeDay::flat_at_previous_close);
    const int gaps[] = {1, 1, 1, 2, 3, 1, 6, 7, 1, 14, 5, 1, 1, 4, 8, 1, 13, 2, 1, 1};
    common::Date d{1912, 1, 1};
    for (int i = 0; d.year < 2016; ++i) {
        add_plain_day(b, d, 10 + i % 5);
        const int day_no = common::date_number(d);
        weeks.add(ind::calendar_week_key(day_no), day_no, {});
        months.add(common::month_number(d), common::month_number(d), {});
        // Now and then a year apart, give or take a day; ROC years 1 to 18,
        // then from 94 on.
        d = common::add_days(d, i % 50 == 49 ? 364 + i / 50 % 3 : gaps[i % std::size(gaps)]);
        if (d.year == 1930) d = {2005, 6, 1};
    }
    weeks.finish();
    months.finish();
    chart::StockLoad s;
    b.finish(s);
    auto expect_dates = [](const chart::Series& got, int count, const ind::Bars& want, int capacity) {
        ASSERT_EQ(count, std::min(want.size(), capacity));
        ASSERT_GT(want.size(), 100);
        const int from = want.size() - count;
        for (int i = 0; i < count; ++i) ASSERT_EQ(got(i + 1, date), want.date[from + i]) << "bar " << i + 1;
    };
    expect_dates(s.week_series, s.week_count, weeks.bars(), chart::kMaxWeeks);
    expect_dates(s.month_series, s.month_count, months.bars(), chart::kMaxMonths);
}

// Just past the table, and long enough that the oldest days are dropped
// more than once while the rows are read.
TEST(LongHistory, KeepsTheNewestDaysAndSaysSo) {
    for (const int days : {10050, 26000}) {
        SCOPED_TRACE(days);
        chart::SeriesBuilder b;
        common::Date d{1980, 1, 2};
        std::vector<std::string> keys;
        for (int i = 0; i < days; ++i) {
            while (common::weekday(d) == 1 || common::weekday(d) == 7) d = common::add_days(d, 1);
            add_plain_day(b, d, 10 + i % 7);
            keys.push_back(common::date_key(d));
            d = common::add_days(d, 1);
        }
        chart::StockLoad s;
        b.finish(s);
        EXPECT_EQ(s.day_count, chart::kMaxDays);
        const int first = days - chart::kMaxDays;
        for (int k = 1; k <= chart::kMaxDays; ++k) {
            ASSERT_EQ(chart::key_of_day_number(s.day_series(k, date)), keys[static_cast<std::size_t>(first + k - 1)])
                << "bar " << k;
            ASSERT_EQ(s.day_series(k, close), static_cast<float>(10 + (first + k - 1) % 7)) << "bar " << k;
        }
        EXPECT_EQ(s.last_bar_date, keys.back());
        EXPECT_NE(s.load_notice.find("日線 10000 根"), std::string::npos) << s.load_notice;
        if (days < 15000) {
            // The weeks still cover the whole history.
            EXPECT_EQ(s.week_series(1, date), chart::day_number_of_key(keys[2]));  // Wed 2 .. Fri 4 Jan 1980
            EXPECT_GT(s.week_count, 2000);
            EXPECT_EQ(s.load_notice.find("週線"), std::string::npos) << s.load_notice;
        }
    }
}

TEST(LongHistory, KeepsTheNewestMonthsWithTheirRealChange) {
    chart::SeriesBuilder b;
    for (int m = 0; m < 520; ++m) add_plain_day(b, {1980 + m / 12, m % 12 + 1, 15}, 10 + m % 3);
    chart::StockLoad s;
    b.finish(s);
    EXPECT_EQ(s.day_count, 520);
    EXPECT_EQ(s.week_count, 520);
    EXPECT_EQ(s.month_count, chart::kMaxMonths);
    EXPECT_EQ(s.month_series(1, date), 7009);  // the 21st month, Sep 1981 (ROC 70)
    // Month 21 closes at 10 + 20 % 3 = 12 after month 20 at 11.
    EXPECT_FLOAT_EQ(s.month_series(1, change), 1);
    EXPECT_NE(s.load_notice.find("月線 500 根"), std::string::npos) << s.load_notice;
}

TEST(ApplyLoad, SwapsTheTablesAndClearsTheRestoration) {
    chart::ChartState state;
    state.rev_gap = 1.5f;
    state.rev_hold = -1;
    state.rev_applied = -1;
    state.load_notice = "old";
    chart::SeriesBuilder b;
    add_plain_day(b, {2014, 1, 6}, 20);
    chart::StockLoad load;
    b.finish(load);
    chart::apply_stock_load(state, load);
    EXPECT_EQ(state.day_count, 1);
    EXPECT_EQ(state.week_count, 1);
    EXPECT_FLOAT_EQ(state.day_series(1, close), 20);
    EXPECT_EQ(state.last_bar_date, "A30106");
    EXPECT_EQ(state.rev_gap, 0);
    EXPECT_EQ(state.rev_hold, 0);
    EXPECT_EQ(state.rev_applied, 0);
    EXPECT_EQ(state.load_notice, "");
}

// ---- the chart window's load: the chips read when the chip pane asks -------

// The sample market of a few shares over four years (ex-rights days, days
// without trade), with one share whose table lost a suspension's weeks and
// scattered days, and a share of 15,500 days (more days, weeks and months
// than the tables hold). Built once.
class ChartLoadOfTheSampleMarket : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<test_support::TempDir>();
        sample::Options o;
        o.stocks = 6;
        o.years = 4;
        o.quiet = true;
        sample::build_data_folder(dir_->path(), o);
        saved_ = std::make_unique<db::DataFolders>(db::folders());
        db::folders().set_root("C:\\", dir_->path());

        auto user = db::open_db(db::Database::user);
        auto rows = user.query("select stk_no, stk_name from stkname order by stk_no");
        while (rows.next()) {
            const std::string code = rows.text(0);
            if (chart::is_stock_code(code) && user.table_exists(code))
                stocks_.push_back(code + std::string(4 - code.size(), ' ') + "  " + rows.text(1));
        }
        // A share with missing days: three weeks and every seventeenth row gone.
        const auto share = std::find_if(stocks_.begin(), stocks_.end(),
                                        [](const std::string& s) { return chart::code_of_stock(s).size() == 4; });
        ASSERT_NE(share, stocks_.end());
        const std::string gaps = chart::code_of_stock(*share);
        user.exec("delete from " + db::quote_name(gaps) +
                  " where rowid % 17 = 0 or stk_date in (select stk_date from " + db::quote_name(gaps) +
                  " order by stk_date limit 15 offset 200)");

        db::create_code_table(user, db::CodeTable::day, "9801");
        db::upsert(user, "stkname", {{"stk_no", "9801"}}, {{"stk_name", "長史"}, {"market", 1}});
        db::Transaction tx(user);
        auto add = user.prepare(
            "insert into \"9801\" (stk_date, stk_o, stk_h, stk_l, stk_c, stk_diff, stk_qty, stk_num, stk_mark, "
            "ts_ch_baln, f_diff, t_diff, s_diff, m_diff, ts_today_qty, ch_today_qty, f_total, b_buy, b_sale, n_buy, "
            "n_sale, out_qty, in_qty) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        common::Date d{1981, 1, 5};
        double close = 30;
        for (int i = 0; i < 15500; ++i) {
            while (common::weekday(d) == 1 || common::weekday(d) == 7) d = common::add_days(d, 1);
            const double diff = (i * 7919 % 21 - 10) * 0.13;
            close = std::max(1.0, close + diff);
            const bool traded = i % 97 != 5;
            add.run({common::date_key(d),
                     traded ? close - 0.21 : 0.0,
                     traded ? close + 0.57 : 0.0,
                     traded ? close - 0.63 : 0.0,
                     traded ? close : 0.0,
                     diff,
                     1000.0 + i % 500,
                     i % 89 == 3 ? db::Value() : db::Value(300.0 + i % 50),
                     i % 400 == 7 ? "X" : "",
                     double(i % 30),
                     i % 11 * 1.7 - 5,
                     double(i % 7 - 3),
                     double(i % 5 - 2),
                     double(i % 3 - 1),
                     2000.0 + i % 90,
                     100.0 + i % 40,
                     50000.0 + i * 0.1,
                     double(i % 13),
                     double(i % 17),
                     double(i % 19),
                     double(i % 23),
                     double(i % 29),
                     i % 31 * 0.3});
            d = common::add_days(d, 1);
        }
        tx.commit();
        stocks_.push_back("9801  長史");
    }
    static void TearDownTestSuite() {
        db::close_idle_connections();
        db::folders() = *saved_;
        saved_.reset();
        dir_.reset();
        stocks_.clear();
    }

    static std::unique_ptr<test_support::TempDir> dir_;
    static std::unique_ptr<db::DataFolders> saved_;
    static std::vector<std::string> stocks_;
};

std::unique_ptr<test_support::TempDir> ChartLoadOfTheSampleMarket::dir_;
std::unique_ptr<db::DataFolders> ChartLoadOfTheSampleMarket::saved_;
std::vector<std::string> ChartLoadOfTheSampleMarket::stocks_;

// Every cell of a table, rows above the count too, bit for bit.
void expect_same_cells(const chart::Series& got, const chart::Series& want, const std::string& what) {
    ASSERT_EQ(got.rows(), want.rows()) << what;
    ASSERT_EQ(got.cols(), want.cols()) << what;
    const std::size_t n = static_cast<std::size_t>(got.rows()) * static_cast<std::size_t>(got.cols());
    if (std::memcmp(got.col(0), want.col(0), n * sizeof(float)) == 0) return;
    for (int c = 0; c < got.cols(); ++c)
        for (int r = 0; r < got.rows(); ++r)
            if (std::memcmp(&got.col(c)[r], &want.col(c)[r], sizeof(float)) != 0) {
                ADD_FAILURE() << what << " row " << r << " column " << c << ": " << got(r, c) << " != " << want(r, c);
                return;
            }
}

void expect_same_load(const chart::ChartState& got, const chart::StockLoad& want, const std::string& what) {
    EXPECT_EQ(got.day_count, want.day_count) << what;
    EXPECT_EQ(got.week_count, want.week_count) << what;
    EXPECT_EQ(got.month_count, want.month_count) << what;
    EXPECT_EQ(got.pres_count, want.pres_count) << what;
    EXPECT_EQ(got.last_bar_date, want.last_bar_date) << what;
    EXPECT_EQ(got.load_notice, want.load_notice) << what;
    expect_same_cells(got.day_series, want.day_series, what + ": day");
    expect_same_cells(got.week_series, want.week_series, what + ": week");
    expect_same_cells(got.month_series, want.month_series, what + ": month");
    expect_same_cells(got.week_chip_series, want.week_chip_series, what + ": week chips");
    expect_same_cells(got.month_chip_series, want.month_chip_series, what + ": month chips");
    expect_same_cells(got.pres_levels, want.pres_levels, what + ": price levels");
}

bool all_zero(const chart::Series& s) {
    for (int c = 0; c < s.cols(); ++c)
        for (int r = 0; r < s.rows(); ++r)
            if (s(r, c) != 0) return false;
    return true;
}

// The window's load in the day period leaves the week and month chips out;
// read when the chip pane asks, every table is the whole load's, cell for
// cell. A week or month chart reads them in the same pass.
TEST_F(ChartLoadOfTheSampleMarket, ChipsReadLaterGiveTheTablesOfAWholeLoad) {
    ASSERT_GE(stocks_.size(), 4u);
    bool ex_rights = false, cut = false;
    int loaded = 0;
    for (const std::string& cur_stk : stocks_) {
        SCOPED_TRACE(cur_stk);
        chart::StockLoad whole;
        try {
            whole = chart::load_stock({cur_stk});
        } catch (const chart::StockLoadError&) {
            continue;  // the futures tables lack the chip columns
        }
        ++loaded;
        ASSERT_TRUE(whole.chips_read);
        for (int i = 1; i <= whole.day_count; ++i) ex_rights = ex_rights || whole.day_series(i, mark) < 0;
        cut = cut || !whole.load_notice.empty();

        chart::StockLoad later = chart::load_stock({cur_stk, 1, false, {}, true});
        EXPECT_FALSE(later.chips_read);
        chart::ChartState state;
        chart::apply_stock_load(state, later);
        EXPECT_TRUE(all_zero(state.week_chip_series));
        chart::read_period_chips(state);
        expect_same_load(state, whole, "read later");
        chart::read_period_chips(state);  // once only
        expect_same_load(state, whole, "asked again");

        for (const int period : {2, 3}) {
            chart::StockLoad at_once = chart::load_stock({cur_stk, period, false, {}, true});
            EXPECT_TRUE(at_once.chips_read);
            chart::ChartState shown;
            chart::apply_stock_load(shown, at_once);
            chart::read_period_chips(shown);
            expect_same_load(shown, whole, "period " + std::to_string(period));
        }
    }
    EXPECT_GE(loaded, 30);
    EXPECT_TRUE(ex_rights);
    EXPECT_TRUE(cut);
}

// Days removed between the load and the chip pane's first ask give other
// weeks and months: the chips are refused with a message, and not read again.
TEST_F(ChartLoadOfTheSampleMarket, ChipsOfDaysChangedSinceTheLoadAreRefused) {
    const std::string cur_stk = stocks_.at(0);
    const std::string code = chart::code_of_stock(cur_stk);
    chart::StockLoad later = chart::load_stock({cur_stk, 1, false, {}, true});
    chart::ChartState state;
    chart::apply_stock_load(state, later);
    {
        auto user = db::open_db(db::Database::user);
        user.exec("delete from " + db::quote_name(code) + " where substr(stk_date, 1, 4) = (select " +
                  "substr(min(stk_date), 1, 4) from " + db::quote_name(code) + ")");  // the first month
    }
    EXPECT_THROW(chart::read_period_chips(state), chart::StockLoadError);
    EXPECT_TRUE(all_zero(state.week_chip_series));
    EXPECT_NO_THROW(chart::read_period_chips(state));
}

}  // namespace

// A day table whose rows were written out of date order (days filled in
// later) loads as one written day after day, cell for cell.
TEST_F(ChartLoadOfTheSampleMarket, RowsWrittenOutOfDateOrderLoadTheSame) {
    const auto share = std::find_if(stocks_.begin(), stocks_.end(),
                                    [](const std::string& s) { return chart::code_of_stock(s).size() == 4; });
    ASSERT_NE(share, stocks_.end());
    for (const std::string& cur_stk : {*share, std::string("9801  長史")}) {
        SCOPED_TRACE(cur_stk);
        const std::string table = db::quote_name(chart::code_of_stock(cur_stk));
        const chart::StockLoad whole = chart::load_stock({cur_stk});
        {
            auto user = db::open_db(db::Database::user);
            db::Transaction tx(user);
            user.exec("create temp table shuffled as select * from " + table);
            user.exec("delete from " + table);
            // The newest day first, then the rest scattered.
            user.exec("insert into " + table + " select * from shuffled order by stk_date <> (select max(stk_date) " +
                      "from shuffled), (rowid * 7919) % 1013, rowid");
            user.exec("drop table shuffled");
            tx.commit();
        }
        chart::ChartState state;
        chart::StockLoad again = chart::load_stock({cur_stk});
        chart::apply_stock_load(state, again);
        expect_same_load(state, whole, "whole");
        chart::StockLoad day_again = chart::load_stock({cur_stk, 1, false, {}, true});
        chart::ChartState day_state;
        chart::apply_stock_load(day_state, day_again);
        chart::read_period_chips(day_state);
        expect_same_load(day_state, whole, "day period");
    }
}
