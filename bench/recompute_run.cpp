// The screening-flag recomputation run over a synthetic data folder, database
// reading and writing included: the count and the stock list from alldata,
// per stock its day table in user.fan (the newest rows the calculations need)
// and its five-minute table in minuate.fan, the calculations and mark rules,
// and the upsert of its wisescan row. One iteration recomputes the newest
// day of every stock with every item checked.
//
// Two markets: 60 stocks and the whole market of 1,800 stocks, each stock
// with 2,500 trading days and 23 days of five-minute rows (more than the run
// reads). Building the large folder takes tens of seconds and several
// hundred MB of the temporary directory; each folder is built once.
//
// The run reads and computes the shares on worker threads, and over one day
// on its own thread too while it waits for one; the wall time is the figure
// (the CPU time is the run's own thread's: its stores and the shares it
// computed; process_cpu_ms is the CPU time of every thread of the process per
// run).
//
// BM_RecomputeRunTwentyDays runs over the newest 20 days of the whole market
// (36,000 rows stored): its resident_mb is the process's resident size after
// the run, what the idle program keeps of it.
//
// Figures: items_per_second = stocks per second. The parts of one stock's
// work are measured separately: the run without the weekly and minute items,
// reading the day rows and reading the five-minute rows.
// BM_RecomputeRunToReadLoops gives the CPU time of the run on one thread as
// a share of those two reads' (cpu_ratio, goal at most 1.0).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/db/connection.h"
#include "connections.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "data/recompute/rc_market.h"
#include "data/recompute/recompute_run.h"
#include "indicators/recompute_options.h"
#include "support/data_folder.h"

namespace {

constexpr int kDays = 2500;
constexpr int kMinuteDays = 23;  // 23 x 54 = 1,242 rows, more than the run reads
constexpr int kRangeDays = 20;   // the days of alldata, the range row's days

struct Market {
    std::unique_ptr<test_support::DataFolder> folder;
    std::vector<std::string> codes;
    std::vector<std::string> keys;
};

// Codes "1101", "1102", ... and "2330", the calendar table (all four
// characters, inside the run's code range), in code order.
std::vector<std::string> codes_of(int stocks) {
    std::vector<std::string> out;
    for (int i = 1101; static_cast<int>(out.size()) < stocks - 1; ++i) {
        if (i != 2330) out.push_back(std::to_string(i));
    }
    out.push_back("2330");
    std::sort(out.begin(), out.end());
    return out;
}

Market build(int stocks) {
    const auto start = std::chrono::steady_clock::now();
    Market m;
    m.folder = std::make_unique<test_support::DataFolder>();
    m.codes = codes_of(stocks);
    m.keys = rc_test::date_keys(rc_test::trading_dates(kDays, {2008, 1, 2}));
    const std::vector<std::string> minute_days(m.keys.end() - kMinuteDays, m.keys.end());
    {
        auto user = db::open_db(db::Database::user);
        auto minuate = db::open_db(db::Database::minuate);
        auto comb = db::open_db(db::Database::comb);
        db::Transaction tu(user), tm(minuate), tc(comb);
        uint32_t seed = 1;
        for (const std::string& code : m.codes) {
            rc_test::write_days(user, code, rc_test::make_days(seed, m.keys));
            rc_test::write_minutes(minuate, code, rc_test::make_minutes(seed, minute_days));
            rc_test::write_alldata(comb, code, {m.keys.end() - kRangeDays, m.keys.end()});
            ++seed;
        }
        tu.commit();
        tm.commit();
        tc.commit();
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "built a folder of %d stocks x %d days in %.1f s\n", stocks, kDays, secs);
    return m;
}

// One folder at a time: the data folder is one per program. Removed before
// the program ends (not by a static destructor: the folder settings it
// restores are statics themselves).
Market* g_market = nullptr;
int g_market_stocks = 0;

void drop_market() {
    delete g_market;
    g_market = nullptr;
    g_market_stocks = 0;
}

Market& market(int stocks) {
    if (g_market_stocks != stocks) {
        drop_market();
        g_market = new Market(build(stocks));
        g_market_stocks = stocks;
    }
    return *g_market;
}

ind::RcOptions every_item() {
    ind::RcOptions o;
    for (ind::RcItem& i : o.items) i.checked = true;
    return o;
}

ind::RcOptions daily_items() {
    ind::RcOptions o = every_item();
    for (ind::RcItemId id : {ind::RcItemId::wkd, ind::RcItemId::k15, ind::RcItemId::k30, ind::RcItemId::k60}) {
        o[id].checked = false;
    }
    return o;
}

// User and system CPU time of the whole process, in milliseconds.
double process_cpu_ms() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// The process's resident size, in MB.
double resident_mb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

// One run over the newest `days` days; false, with the benchmark stopped,
// when it did not store every stock on each.
bool run_once(benchmark::State& state, const Market& m, const ind::RcOptions& options, int threads, int days = 1) {
    data::RecomputeRun run;
    run.threads = threads;
    // As the dialog does: the options are read again for every stock.
    run.read_options = [&] { return options; };
    const data::RecomputeResult r = run.run(*(m.keys.end() - days), m.keys.back());
    if (r.end == data::RecomputeEnd::finished && r.stored == days * static_cast<int>(m.codes.size())) return true;
    state.SkipWithError(("run ended early: " + r.error).c_str());
    return false;
}

void run_market(benchmark::State& state, const ind::RcOptions& options, int threads = 0) {
    const int stocks = static_cast<int>(state.range(0));
    Market& m = market(stocks);
    // The warm row times runs after a first one: that one, untimed, opens the
    // connections of the run's threads and reads their schemas (a failure
    // skips the loop below).
    if (bench_connections::row() == bench_connections::Row::warm) run_once(state, m, options, threads);
    double cpu = 0;
    for (auto _ : state) {
        bench_connections::iteration(state);
        const double cpu_start = process_cpu_ms();  // after the untimed work
        if (!run_once(state, m, options, threads)) break;
        cpu += process_cpu_ms() - cpu_start;
    }
    state.counters["process_cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * stocks);
}

// The full run with every item checked, with a worker per core (at most
// eight), with two and on the run's own thread alone.
void BM_RecomputeRun(benchmark::State& state) { run_market(state, every_item()); }
void BM_RecomputeRunTwoThreads(benchmark::State& state) { run_market(state, every_item(), 2); }
void BM_RecomputeRunOneThread(benchmark::State& state) { run_market(state, every_item(), 1); }

// Every item over the newest 20 days, with a worker per core (at most eight).
void BM_RecomputeRunTwentyDays(benchmark::State& state) {
    Market& m = market(static_cast<int>(state.range(0)));
    double cpu = 0;
    for (auto _ : state) {
        const double cpu_start = process_cpu_ms();
        if (!run_once(state, m, every_item(), 0, kRangeDays)) break;
        cpu += process_cpu_ms() - cpu_start;
    }
    state.counters["process_cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["resident_mb"] = resident_mb();
    state.SetItemsProcessed(state.iterations() * kRangeDays * static_cast<int64_t>(m.codes.size()));
}

// Without the weekly and minute items: only the newest 151 day rows are read.
void BM_RecomputeRunDailyItems(benchmark::State& state) { run_market(state, daily_items()); }

// Reads the newest `rows` day rows of every stock, as the run reads them
// for one day with every item's default parameters
// (data::read_recompute_days, with the run's trading days): 151 for the
// daily items, about 265 with the weekly KD of period 9 (the rows past the
// newest 101 with only their date, high, low and close).
void read_day_rows(const Market& m, int rows) {
    const int whole = std::min(rows, data::recompute_whole_day_rows(ind::rc_parse_options(every_item()).params));
    auto user = db::open_db(db::Database::user);
    ind::Bars day;
    ind::Chips chips;
    double sum = 0;
    for (const std::string& code : m.codes) {
        data::read_recompute_days(user, code, m.keys.back(), rows, whole, day, chips, &m.keys);
        sum += day.close.back();
    }
    benchmark::DoNotOptimize(sum);
}

// Reads the newest `rows` five-minute rows of every stock: 612 are what the
// minute KD of period 9 reads, 1,200 what the 60-minute series can hold.
void read_minute_rows(const Market& m, int rows) {
    auto minuate = db::open_db(db::Database::minuate);
    double sum = 0;
    for (const std::string& code : m.codes) {
        db::Rows r = minuate.query("select stk_o, stk_h, stk_l, stk_c, qty from " + db::quote_name(code) +
                                       " where stk_date <= ? order by stk_date desc, stk_hhmm desc limit ?",
                                   {m.keys.back(), rows});
        while (r.next()) {
            for (int c = 0; c < 5; ++c) sum += r.real(c);
        }
    }
    benchmark::DoNotOptimize(sum);
}

void BM_ReadDayRows(benchmark::State& state) {
    Market& m = market(static_cast<int>(state.range(0)));
    for (auto _ : state) read_day_rows(m, static_cast<int>(state.range(1)));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(m.codes.size()));
}

void BM_ReadMinuteRows(benchmark::State& state) {
    Market& m = market(static_cast<int>(state.range(0)));
    for (auto _ : state) read_minute_rows(m, static_cast<int>(state.range(1)));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(m.codes.size()));
}

// The warm run on the run's own thread alone, with every item, against the
// bare read loops of the rows it reads (read_day_rows() of 265 rows and
// read_minute_rows() of 612 a stock), one after the other in each
// iteration on the same thread: cpu_ratio is the run's CPU time over the
// loops' (goal: at most 1.0), a figure that does not follow the host's speed
// of the hour. run_cpu_ms and loops_cpu_ms are the two CPU times a run.
void BM_RecomputeRunToReadLoops(benchmark::State& state) {
    Market& m = market(static_cast<int>(state.range(0)));
    run_once(state, m, every_item(), 1);  // opens the connections and reads their schemas
    read_minute_rows(m, 612);
    double run_cpu = 0, loops_cpu = 0;
    for (auto _ : state) {
        const double start = process_cpu_ms();
        if (!run_once(state, m, every_item(), 1)) break;
        const double between = process_cpu_ms();
        read_day_rows(m, 265);
        read_minute_rows(m, 612);
        run_cpu += between - start;
        loops_cpu += process_cpu_ms() - between;
    }
    state.counters["run_cpu_ms"] = benchmark::Counter(run_cpu, benchmark::Counter::kAvgIterations);
    state.counters["loops_cpu_ms"] = benchmark::Counter(loops_cpu, benchmark::Counter::kAvgIterations);
    state.counters["cpu_ratio"] = loops_cpu > 0 ? run_cpu / loops_cpu : 0;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(m.codes.size()));
}

// One stock's day rows read alone, as a window reads them: an operation that
// opens user.fan (a whole market's schema), reads every day row of the share
// and ends. items_per_second = day rows per second.
void BM_ReadOneStockDays(benchmark::State& state) {
    Market& m = market(static_cast<int>(state.range(0)));
    const std::string table = db::quote_name(m.codes[m.codes.size() / 2]);
    int64_t rows = 0;
    for (auto _ : state) {
        bench_connections::iteration(state);
        auto user = db::open_db(db::Database::user);
        db::Rows r =
            user.query("select stk_date, stk_o, stk_h, stk_l, stk_c, stk_qty from " + table + " order by stk_date");
        double sum = 0;
        while (r.next()) {
            for (int c = 1; c < 6; ++c) sum += r.real(c);
            benchmark::DoNotOptimize(r.text(0));
            ++rows;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(rows);
}

// The small market first, then the large one (each folder is built once).
BENCHMARK(BM_RecomputeRun)->Name("BM_RecomputeRun/warm")->Arg(60)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_RecomputeRun>)
    ->Name("BM_RecomputeRun/cold")
    ->Arg(60)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::started<BM_RecomputeRun>)
    ->Name("BM_RecomputeRun/started")
    ->Arg(60)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecomputeRunDailyItems)
    ->Name("BM_RecomputeRunDailyItems/warm")
    ->Arg(60)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_RecomputeRunDailyItems>)
    ->Name("BM_RecomputeRunDailyItems/cold")
    ->Arg(60)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDayRows)->Args({60, 151})->Args({60, 265})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMinuteRows)->Args({60, 612})->Args({60, 1200})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecomputeRun)->Name("BM_RecomputeRun/warm")->Arg(1800)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_RecomputeRun>)
    ->Name("BM_RecomputeRun/cold")
    ->Arg(1800)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::started<BM_RecomputeRun>)
    ->Name("BM_RecomputeRun/started")
    ->Arg(1800)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecomputeRunTwoThreads)
    ->Name("BM_RecomputeRunTwoThreads/warm")
    ->Arg(1800)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_RecomputeRunTwoThreads>)
    ->Name("BM_RecomputeRunTwoThreads/cold")
    ->Arg(1800)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecomputeRunOneThread)
    ->Name("BM_RecomputeRunOneThread/warm")
    ->Arg(1800)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_RecomputeRunOneThread>)
    ->Name("BM_RecomputeRunOneThread/cold")
    ->Arg(1800)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecomputeRunDailyItems)
    ->Name("BM_RecomputeRunDailyItems/warm")
    ->Arg(1800)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_RecomputeRunDailyItems>)
    ->Name("BM_RecomputeRunDailyItems/cold")
    ->Arg(1800)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecomputeRunTwentyDays)->Arg(1800)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDayRows)->Args({1800, 151})->Args({1800, 265})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMinuteRows)->Args({1800, 612})->Args({1800, 1200})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecomputeRunToReadLoops)->Arg(1800)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOneStockDays)->Name("BM_ReadOneStockDays/warm")->Arg(1800)->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_ReadOneStockDays>)
    ->Name("BM_ReadOneStockDays/cold")
    ->Arg(1800)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    drop_market();
    return 0;
}
