// The stock-identifying solver's search over a synthetic whole market in a
// data folder: 1,800 stocks (half listed, half OTC) and 250 trading days in
// alldata, one wisescan row per stock on the latest day. One iteration is
// one press of the start button with a loose first condition (listed: 900
// stocks pass, one probe each), a close about 50 on the latest day, a
// 20-day new high and a three-day candle sequence, including the two work
// files; it prints the time of the search.

#include <benchmark/benchmark.h>

#include <random>

#include "data/db/databases.h"
#include "connections.h"
#include "data/db/folders.h"
#include "screens/solver/solver_search.h"
#include "bench_market.h"

namespace {

using bench_market::kStocks;
using bench_market::Market;
using screens::solver::SolverConditions;
namespace kind = screens::solver::kind;

void fill(Market& m) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> price(40, 70), move(-1.5, 1.5);
    std::vector<db::Params> names, quotes, scan;
    const auto code = bench_market::report_code;
    for (int s = 0; s < kStocks; ++s) {
        names.push_back({code(s), "股" + code(s), 1 + s % 2});
        scan.push_back({code(s), m.days.back(), move(rng), move(rng), 2.0});
        for (const std::string& day : m.days) {
            const double o = price(rng), c = o + move(rng);
            quotes.push_back({code(s), day, o, std::max(o, c) + 0.5, std::min(o, c) - 0.5, c, move(rng), 1000.0});
        }
    }
    m.folder->insert_rows(db::Database::comb, "stkname", {"stk_no", "stk_name", "market"}, names);
    m.folder->insert_rows(db::Database::comb, "alldata",
                          {"stk_no", "stk_date", "stk_o", "stk_h", "stk_l", "stk_c", "stk_diff", "stk_qty"}, quotes);
    m.folder->insert_rows(db::Database::comb, "wisescan", {"stk_no", "stk_date", "rate_mon", "rate_year", "stk_ern"},
                          scan);
}

Market& market() { return bench_market::market(fill); }

void BM_SolverSearch(benchmark::State& state) {
    Market& m = market();
    const std::string last = m.days.back();
    SolverConditions c;
    c.co_fact = {{kind::listing, "", "上市", ""}};
    c.day_fact = {{kind::close, last, "約50", ""}, {kind::new_extreme, last, "20新高", ""}};
    c.seq_fact = {{kind::day1, m.days[m.days.size() - 3], "陽棒", ""},
                  {kind::day1 + 1, m.days[m.days.size() - 2], "陰棒", ""},
                  {kind::day1 + 2, last, "陽棒", ""}};
    const db::DataFolders& f = db::folders();
    const screens::solver::WorkFiles files{f.native_data_file("yellow.dat"), f.native_data_file("mech.dat")};
    for (auto _ : state) {
        bench_connections::iteration(state);
        auto comb = db::open_db(db::Database::comb);
        auto minuate = db::open_db(db::Database::minuate);
        const auto rows = screens::solver::run_solver_search(comb, minuate, c, {last, ""}, files);
        benchmark::DoNotOptimize(rows.data());
    }
}

}  // namespace

BENCHMARK(BM_SolverSearch)->Name("BM_SolverSearch/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_SolverSearch>)->Name("BM_SolverSearch/cold")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench_market::run_benchmarks(argc, argv); }
