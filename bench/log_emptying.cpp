// What emptying a database's log at the end of every write operation adds to
// the writers that write often. A write operation copies its log back into
// the file and empties it when it lets go of its last connection (a
// checkpoint that syncs the log and the file, then cuts the log to nothing),
// so each of these pays for one per operation:
//   - the chart's online refresh, every five seconds while the chart is
//     online: the newest five-minute bars of the shown stock into minuate.fan
//     (BM_OnlineMinuteBars), today's bar into its day table in user.fan
//     (BM_OnlineDayBar), and the two writes with the read of the series'
//     tails that follows them, as one refresh does them (BM_OnlineRefresh);
//   - a trade-book entry into comb.fan, on the newest date of a book of
//     1,200 trades (BM_TradeEntry);
//   - the recompute over the newest day of 1,800 stocks (BM_RecomputeDay),
//     whose per-stock writes into wisescan (one commit a stock) go through
//     one connection held for the run: the log is emptied once, at the run's
//     end. Its end_ms counter is the time from the last stock's store to the
//     run's return: that emptying, with the file's check before it.
// Every row but the recompute's comes twice: /emptied, the operation as the
// program runs it, and /log_kept, the same operation while the benchmark
// holds a connection of its own to the file, so that the operation's end
// is not its file's last share and its log is left to be copied back at
// 1,000 frames, as SQLite does on its own. The difference of the two is what
// the emptying costs the operation.
//
// The data folder is a temporary one on the disk the program's would be on
// (its syncs are what the emptying pays for), with the synchronous writes the
// program runs with: 1,800 stocks of 300 trading days in user.fan, as many
// five-minute tables in minuate.fan (five days of rows for the shown stock).
//
// Figures on a shared machine under load (medians of 7 repetitions, wall
// ms; the emptied rows' spread is wide, 1 to 10 ms, as the disk's syncs
// wait on what other processes write):
//   BM_OnlineMinuteBars  emptied 1.61   log kept 0.13
//   BM_OnlineDayBar      emptied 1.27   log kept 0.08
//   BM_OnlineRefresh     emptied 3.42   log kept 0.43
//   BM_TradeEntry        emptied 2.10   log kept 1.59
//   BM_RecomputeDay      119 a run, end_ms 0.32
// So the online refresh pays some 3 ms more each time, two emptyings: its
// drawing (chart_redraw BM_Quote) took 4.1 ms in the wide view and 1.3 ms
// in the opening one on the same machine, so a refresh takes 7.5 ms where
// it took 4.5 (1.7 in the opening view, now 4.7), once every five seconds
// and on the window's thread. The entry pays half a millisecond of a user's
// action; the recompute's one emptying is 0.3 % of its run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_state.h"
#include "chart/online/ticks.h"
#include "chart/shell/online_reload.h"
#include "chart/shell/stock_loader.h"
#include "chart/trend/stock_rows.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "data/db/schema.h"
#include "data/recompute/rc_market.h"
#include "data/recompute/recompute_run.h"
#include "indicators/recompute_options.h"
#include "portfolio/rates.h"
#include "portfolio/trade_ledger.h"
#include "support/data_folder.h"

namespace {

constexpr int kStocks = 1800;
constexpr int kDays = 300;
constexpr int kMinuteDays = 5;
constexpr int kBookTrades = 1200;
const char* const kShown = "2330";

struct Folder {
    test_support::DataFolder folder;
    std::vector<std::string> codes;  // "1101", "1102", ... and "2330", in code order
    std::vector<std::string> keys;   // the trading days, oldest first
};

std::vector<std::string> codes_of(int stocks) {
    std::vector<std::string> out;
    for (int i = 1101; static_cast<int>(out.size()) < stocks - 1; ++i)
        if (i != 2330) out.push_back(std::to_string(i));
    out.push_back(kShown);
    std::sort(out.begin(), out.end());
    return out;
}

portfolio::Trade book_trade(const std::string& date, const std::string& code, portfolio::Qty qty,
                            portfolio::Price price) {
    using namespace portfolio;
    return {date,
            0,
            code,
            std::string(kGeneral),
            std::string(kBuy),
            price,
            qty,
            0,
            rates_for_trade(initial_rates(), kGeneral, code)};
}

Folder* g_folder = nullptr;

Folder& folder() {
    if (g_folder) return *g_folder;
    g_folder = new Folder;
    Folder& f = *g_folder;
    f.codes = codes_of(kStocks);
    f.keys = rc_test::date_keys(rc_test::trading_dates(kDays, {2024, 1, 2}));
    const std::vector<std::string> minute_days(f.keys.end() - kMinuteDays, f.keys.end());
    {
        auto user = db::open_db(db::Database::user);
        auto minuate = db::open_db(db::Database::minuate);
        auto comb = db::open_db(db::Database::comb);
        db::Transaction tu(user), tm(minuate), tc(comb);
        std::uint32_t seed = 1;
        for (const std::string& code : f.codes) {
            rc_test::write_days(user, code, rc_test::make_days(seed++, f.keys));
            if (code == kShown) rc_test::write_minutes(minuate, code, rc_test::make_minutes(seed, minute_days));
            else db::create_code_table(minuate, db::CodeTable::minute, code);
            rc_test::write_alldata(comb, code, {f.keys.back()});
        }
        // The shown stock's cells that the synthetic rows leave empty hold 0,
        // as the download writes them.
        for (const db::ColumnDef& col : db::code_table_def(db::CodeTable::day, kShown).columns)
            if (col.type != db::ColType::text)
                user.exec("update " + db::quote_name(kShown) + " set " + db::quote_name(col.name) + " = 0 where " +
                          db::quote_name(col.name) + " is null");
        tu.commit();
        tm.commit();
        tc.commit();
        for (int i = 0; i < kBookTrades; ++i) {
            const std::string& code = f.codes[static_cast<std::size_t>(i % 12)];
            portfolio::enter_trade(
                comb, book_trade(f.keys[static_cast<std::size_t>(i / 4)], code, 1000, (50 + i % 300) * 10000LL));
        }
    }
    f.folder.add_stock(kShown, "台積電");
    db::close_idle_connections();
    db::set_synchronous_writes(true);  // as the program runs
    return f;
}

// /log_kept: a connection of the benchmark's own to the file for the
// timed loop, so that no operation's end is the file's last share.
struct LogKept {
    std::optional<db::Connection> held;
    LogKept(benchmark::State& state, db::Database d) {
        if (state.range(0) == 1) held.emplace(db::open_db(d));
    }
};

void name_rows(benchmark::internal::Benchmark* b) {
    b->ArgName("log_kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}

// The newest five-minute bars of the shown stock on its newest day, as the
// minute refresh writes them: the slot the refresh began at and the one
// being traded, with a close that moves from call to call.
void BM_OnlineMinuteBars(benchmark::State& state) {
    const Folder& f = folder();
    chart::ChartState s;
    s.tick_resume = 1;
    const LogKept kept(state, db::Database::minuate);
    int n = 0;
    for (auto _ : state) {
        const float close = 100.0f + static_cast<float>(n++ % 50) * 0.5f;
        for (int slot : {40, 41}) s.feed.min_bars[static_cast<std::size_t>(slot)] = {0, 99, 130, 98, close, 1000};
        if (!chart::store_min_bars(s, kShown, f.keys.back(), 40, 41)) state.SkipWithError("bars not written");
    }
}
BENCHMARK(BM_OnlineMinuteBars)->Apply(name_rows);

// Today's bar of the shown stock into its day table, as the day refresh
// writes it before reading the tails.
void write_today(db::Connection& user, const Folder& f, int n) {
    const double close = 100.0 + (n % 50) * 0.5;
    db::upsert_day_row(user, kShown, f.keys.back(),
                       {{"stk_o", 99.0},
                        {"stk_h", 130.0},
                        {"stk_l", 98.0},
                        {"stk_c", close},
                        {"stk_diff", close - 100},
                        {"stk_qty", 1000.0 + n}});
}

void BM_OnlineDayBar(benchmark::State& state) {
    const Folder& f = folder();
    const LogKept kept(state, db::Database::user);
    int n = 0;
    for (auto _ : state) {
        auto user = db::open_db(db::Database::user);
        write_today(user, f, n++);
    }
}
BENCHMARK(BM_OnlineDayBar)->Apply(name_rows);

// One refresh of a day chart: the two writes, then the tails of the day,
// week and month series read again on the same connection, as
// reload_online does them (its drawing aside: chart_redraw's BM_Quote).
void BM_OnlineRefresh(benchmark::State& state) {
    const Folder& f = folder();
    chart::ChartState s;
    const chart::StockLoadRequest request{std::string(kShown) + "  台積電", 1, false, {}, true};
    chart::StockLoad load = chart::load_stock(request);
    chart::apply_stock_load(s, load);
    s.tick_resume = 1;
    const LogKept kept_minutes(state, db::Database::minuate), kept_days(state, db::Database::user);
    int n = 0;
    for (auto _ : state) {
        const float close = 100.0f + static_cast<float>(n % 50) * 0.5f;
        for (int slot : {40, 41}) s.feed.min_bars[static_cast<std::size_t>(slot)] = {0, 99, 130, 98, close, 1000};
        chart::store_min_bars(s, kShown, f.keys.back(), 40, 41);
        auto user = db::open_db(db::Database::user);
        write_today(user, f, n++);
        if (!chart::refresh_series_tail(s, user, kShown)) state.SkipWithError("no tail");
        chart::refresh_stock_rows(s.stock_rows, user);
    }
}
BENCHMARK(BM_OnlineRefresh)->Apply(name_rows);

// An entry on the newest date of the book.
void BM_TradeEntry(benchmark::State& state) {
    const Folder& f = folder();
    const LogKept kept(state, db::Database::comb);
    int n = 0;
    for (auto _ : state) {
        db::Connection c = db::open_db(db::Database::comb);
        benchmark::DoNotOptimize(
            portfolio::enter_trade(c, book_trade(f.keys.back(), "2330", 1000, (500 + n++ % 100) * 10000LL)));
    }
}
BENCHMARK(BM_TradeEntry)->Apply(name_rows);

// The recompute of the daily items over the newest day of every stock.
void BM_RecomputeDay(benchmark::State& state) {
    const Folder& f = folder();
    ind::RcOptions options;
    for (ind::RcItem& i : options.items) i.checked = true;
    for (ind::RcItemId id : {ind::RcItemId::wkd, ind::RcItemId::k15, ind::RcItemId::k30, ind::RcItemId::k60})
        options[id].checked = false;
    double end_ms = 0;
    for (auto _ : state) {
        data::RecomputeRun run;
        run.read_options = [&] { return options; };
        std::chrono::steady_clock::time_point last_store;
        run.on_progress = [&](int done, int total) {
            if (done == total) last_store = std::chrono::steady_clock::now();
        };
        const data::RecomputeResult r = run.run(f.keys.back(), f.keys.back());
        end_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - last_store).count();
        if (r.end != data::RecomputeEnd::finished || r.stored != kStocks) {
            state.SkipWithError(("run ended early: " + r.error).c_str());
            break;
        }
    }
    state.counters["end_ms"] = benchmark::Counter(end_ms, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RecomputeDay)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Before the program's statics (the folder settings it restores) go.
    db::close_idle_connections();
    delete g_folder;
    return 0;
}
