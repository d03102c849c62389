// Loading one stock into the chart as the chart window does in the day
// period: the day table of a stock with 10,000 trading days read once and
// built into the day, week and month series, plus the price levels and the
// fundamentals captions. The pass over the rows reads the columns the
// series are built from, and for the newest 1,000 rows the drawings'
// columns too, each cell once; the drawings' older rows are read when a
// view first reaches back past those (the older row).
// user.fan holds as many per-code tables as a whole market's (about 2,000).
// The window's connections are kept from load to load, so only the first
// load of a thread reads that schema.
//
// The rows and their goals:
//   warm     every later load (the online refresh reloads every five
//            seconds): under 5 ms
//   started  a load on the connections the start-up opened ahead, its
//            pages read from the file, as every load of another stock
//            does: under 15 ms
//   cold     a load on fresh connections, the schema not read yet, as the
//            first one after start-up would be without the connections
//            opened ahead: no goal (the start-up opens them)
//   whole    the load of a week or month chart, whose chip pane shows at
//            once, with the chip columns of every row: under 10 ms
//   chips    the week and month chip series read when the chip pane of a
//            week or month chart first asks after a day load: under 8 ms
//   older    the drawings' rows older than those the load kept, read once
//            when a view first scrolls or zooms back past them: under 10 ms
// and the same load of a stock of one year (BM_load_stk_one_year: warm,
// started, cold).
// The warm row reloads a stock whose pages the connection's cache holds
// from the load before, where the started row reads them from the file:
// the two are a reload against a first load of a stock, not a user's first
// load against the second (that is the startup bench's
// load_after_first_chart_ms against its later loads).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart_state.h"
#include "chart/shell/stock_loader.h"
#include "chart/trend/stock_rows.h"
#include "connections.h"
#include "common/dates.h"
#include "data/db/schema.h"
#include "support/data_folder.h"

namespace {

constexpr int kDays = 10000;
constexpr int kOtherTables = 2000;

void add_history(test_support::DataFolder& folder, int days = kDays) {
    folder.add_stock("2330", "台積電");
    folder.create_code_table(db::CodeTable::day, "2330");
    std::vector<std::string> cols{"stk_date", "stk_o",   "stk_h",        "stk_l",        "stk_c",   "stk_diff",
                                  "stk_qty",  "stk_num", "stk_mark",     "ts_ch_baln",   "f_diff",  "t_diff",
                                  "s_diff",   "m_diff",  "ts_today_qty", "ch_today_qty", "f_total", "b_buy",
                                  "b_sale",   "n_buy",   "n_sale",       "out_qty",      "in_qty"};
    std::vector<db::Params> rows;
    common::Date d{1991, 1, 2};  // the loader reads the days after "800101"
    double close = 50;
    for (int i = 0; i < days; ++i) {
        while (common::weekday(d) == 1 || common::weekday(d) == 7) d = common::add_days(d, 1);
        const double diff = (i * 7919 % 21 - 10) * 0.1;
        close = std::max(1.0, close + diff);
        rows.push_back({common::date_key(d),
                        close - 0.2,
                        close + 0.5,
                        close - 0.6,
                        close,
                        diff,
                        1000.0 + i % 500,
                        300.0 + i % 50,
                        i % 400 == 0 ? "X" : "",
                        double(i % 30),
                        double(i % 11 - 5),
                        double(i % 7 - 3),
                        double(i % 5 - 2),
                        double(i % 3 - 1),
                        2000.0 + i % 90,
                        100.0 + i % 40,
                        50000.0 + i,
                        double(i % 13),
                        double(i % 17),
                        double(i % 19),
                        double(i % 23),
                        double(i % 29),
                        double(i % 31)});
        d = common::add_days(d, 1);
    }
    folder.insert_rows(db::Database::user, "2330", cols, rows);
    folder.insert(db::Database::comb, "profile", {{"stk_no", "2330"}, {"fd1", 2593}});
    {
        auto user = folder.open(db::Database::user);
        db::Transaction tx(user);
        for (int i = 0; i < kOtherTables; ++i)
            db::create_code_table(user, db::CodeTable::day, std::to_string(3000 + i));
        tx.commit();
    }
    for (int p = 0; p < 40; ++p)
        folder.insert(db::Database::comb, "pres",
                      {{"stk_no", "2330"}, {"price", 40 + p}, {"wt", p}, {"f_hold", p}, {"t_hold", 1}, {"s_hold", 2}});
}

void BM_load_stk_10000_days(benchmark::State& state) {
    test_support::DataFolder folder;
    add_history(folder);
    const chart::StockLoadRequest request{"2330  台積電", 1, false, {}, true};
    for (auto _ : state) {
        bench_connections::iteration(state);
        chart::StockLoad load = chart::load_stock(request);
        benchmark::DoNotOptimize(load.day_count);
        if (load.day_count != kDays) state.SkipWithError("wrong day count");
    }
}

void BM_load_stk_10000_days_whole(benchmark::State& state) {
    test_support::DataFolder folder;
    add_history(folder);
    const chart::StockLoadRequest request{"2330  台積電", 2, false, {}, true};
    for (auto _ : state) {
        chart::StockLoad load = chart::load_stock(request);
        benchmark::DoNotOptimize(load.week_chip_series(1, 0));
        if (!load.chips_read) state.SkipWithError("no chips");
    }
}
BENCHMARK(BM_load_stk_10000_days_whole)->Name("BM_load_stk_10000_days/whole")->Unit(benchmark::kMillisecond);

// The older rows of the day table read once when a view first reaches back
// past the newest rows the load kept for the drawings (the view at bar 500).
void BM_older_rows_10000_days(benchmark::State& state) {
    test_support::DataFolder folder;
    add_history(folder);
    const chart::StockLoadRequest request{"2330  台積電", 1, false, {}, true};
    auto chart = std::make_unique<chart::ChartState>();
    for (auto _ : state) {
        state.PauseTiming();
        chart::StockLoad load = chart::load_stock(request);
        chart::apply_stock_load(*chart, load);
        for (int i = 1; i <= chart->day_count; ++i)
            chart->disp_series(i, chart::col::date) = chart->day_series(i, chart::col::date);
        chart->period_mode = 1;
        chart->last_bar = chart->day_count;
        chart->end_bar = 500;
        chart->first_bar = 400;
        state.ResumeTiming();
        chart::hold_view_rows(chart->stock_rows, *chart, chart->first_bar, chart->end_bar);
        if (chart->stock_rows.rows.size() != static_cast<std::size_t>(kDays)) state.SkipWithError("rows not read");
    }
}
BENCHMARK(BM_older_rows_10000_days)->Name("BM_load_stk_10000_days/older")->Unit(benchmark::kMillisecond);

void BM_period_chips_10000_days(benchmark::State& state) {
    test_support::DataFolder folder;
    add_history(folder);
    const chart::StockLoadRequest request{"2330  台積電", 1, false, {}, true};
    chart::ChartState chart;
    for (auto _ : state) {
        state.PauseTiming();
        chart::StockLoad load = chart::load_stock(request);
        chart::apply_stock_load(chart, load);
        state.ResumeTiming();
        chart::read_period_chips(chart);
        benchmark::DoNotOptimize(chart.week_chip_series(1, 0));
    }
}
BENCHMARK(BM_period_chips_10000_days)->Name("BM_load_stk_10000_days/chips")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_load_stk_10000_days)->Name("BM_load_stk_10000_days/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_load_stk_10000_days>)
    ->Name("BM_load_stk_10000_days/cold")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::started<BM_load_stk_10000_days>)
    ->Name("BM_load_stk_10000_days/started")
    ->Unit(benchmark::kMillisecond);

// A stock of one year of days (a table shorter than the drawings' rows the
// load keeps, read in one statement).
constexpr int kYearDays = 245;

void BM_load_stk_one_year(benchmark::State& state) {
    test_support::DataFolder folder;
    add_history(folder, kYearDays);
    const chart::StockLoadRequest request{"2330  台積電", 1, false, {}, true};
    for (auto _ : state) {
        bench_connections::iteration(state);
        chart::StockLoad load = chart::load_stock(request);
        benchmark::DoNotOptimize(load.day_count);
        if (load.day_count != kYearDays) state.SkipWithError("wrong day count");
    }
}
BENCHMARK(BM_load_stk_one_year)->Name("BM_load_stk_one_year/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_load_stk_one_year>)
    ->Name("BM_load_stk_one_year/cold")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::started<BM_load_stk_one_year>)
    ->Name("BM_load_stk_one_year/started")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
