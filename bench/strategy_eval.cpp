// A strategy program of twelve conditions over every stock of a 1,800-share
// sample market (tools/sample_data, two years of days), built once in a
// temporary folder (several minutes on a busy machine). The conditions mix
// prices, changes, volumes, simple and exponential averages, average crosses
// and spreads, week bars and chip items.
//
// BM_EvaluateMarket: one iteration builds every stock's bars (day, week and
// month slots and the chip stores) from rows already in memory and evaluates
// the twelve conditions; BM_ScanMarket does the same reading each stock's
// day rows and chips from the databases first, as a scan does (read ahead on
// worker threads; BM_ScanMarketOneThread reads on the scan's thread). Figure:
// items_per_second = stocks per second (goal: the whole market in about a
// second).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/db/databases.h"
#include "connections.h"
#include "data/db/folders.h"
#include "sample_data/builder.h"
#include "strategy_conditions.h"
#include "strategy/eval/evaluator.h"
#include "strategy/eval/stock_rows.h"
#include "support/temp_dir.h"

namespace {

using strategy::eval::Evaluator;
using strategy::eval::StockRows;

constexpr int kShares = 1800;
constexpr int kYears = 2;  // 500 days: the day and week windows whole, the month window in part
constexpr const char* kSlots = "00000000111";

struct Market {
    test_support::TempDir dir;
    std::vector<std::string> codes;
    std::vector<StockRows> rows;
};

void build(Market& out) {
    sample::Options o;
    o.stocks = kShares;
    o.years = kYears;
    o.quiet = true;
    sample::build_data_folder(out.dir.path(), o);
    db::folders().set_root("C:\\", out.dir.path());
    auto user = db::open_db(db::Database::user);
    auto r = user.query("select stk_no from stkname where stk_no between '1101' and '9999' order by stk_no");
    while (r.next()) out.codes.push_back(r.text(0));
    for (const std::string& code : out.codes) out.rows.push_back(strategy::eval::read_stock_rows(code, {}));
}

const Market& market() {
    static Market m;
    static const bool built = (build(m), true);
    (void)built;
    return m;
}

// Twelve conditions, one program line each.
strategy::Program program() { return strategy::Program(twelve_conditions()); }

int evaluate(Evaluator& ev) {
    int met = 0;
    for (int line = 1; line <= 12; ++line) met += ev.eval_expr(line, 1, ev.token_count(line)).value != 0;
    return met;
}

void BM_EvaluateMarket(benchmark::State& state) {
    const Market& m = market();
    Evaluator ev(program());
    for (auto _ : state) {
        int met = 0;
        for (std::size_t i = 0; i < m.codes.size(); ++i) {
            ev.load_stock(m.codes[i], "", m.rows[i], kSlots);
            met += evaluate(ev);
        }
        benchmark::DoNotOptimize(met);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(m.codes.size()));
}
BENCHMARK(BM_EvaluateMarket)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rows read ahead on worker threads while the scan evaluates, as the
// platform's loader reads them.
void BM_ScanMarket(benchmark::State& state) {
    const Market& m = market();
    Evaluator ev(program());
    for (auto _ : state) {
        bench_connections::iteration(state);
        int met = 0;
        strategy::eval::StockRowsAhead rows(m.codes, {});
        for (std::size_t i = 0; i < m.codes.size(); ++i) {
            ev.load_stock(m.codes[i], "", rows.take(i), kSlots);
            met += evaluate(ev);
        }
        benchmark::DoNotOptimize(met);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(m.codes.size()));
}
BENCHMARK(BM_ScanMarket)->Name("BM_ScanMarket/warm")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bench_connections::cold<BM_ScanMarket>)
    ->Name("BM_ScanMarket/cold")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(bench_connections::started<BM_ScanMarket>)
    ->Name("BM_ScanMarket/started")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Every read on the scan's own thread.
void BM_ScanMarketOneThread(benchmark::State& state) {
    const Market& m = market();
    Evaluator ev(program());
    for (auto _ : state) {
        bench_connections::iteration(state);
        int met = 0;
        for (const std::string& code : m.codes) {
            ev.load_stock(code, "", strategy::eval::read_stock_rows(code, {}), kSlots);
            met += evaluate(ev);
        }
        benchmark::DoNotOptimize(met);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(m.codes.size()));
}
BENCHMARK(BM_ScanMarketOneThread)->Name("BM_ScanMarketOneThread/warm")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bench_connections::cold<BM_ScanMarketOneThread>)
    ->Name("BM_ScanMarketOneThread/cold")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
