// The gap up / gap down list and the high-turnover list over a synthetic
// whole market in a data folder: 1,800 stocks and 250 trading days (a year)
// in alldata and wisescan, about a tenth of the stocks gapping up and a
// tenth gapping down each day, turnover rates spread from 0 to 10 % (about
// 70 % of the stocks at 3 % or more). One iteration is what 另查 does for
// one day: open comb.fan, compute both lists (names joined, no look-up per
// row) and write the two page cache files.

#include <benchmark/benchmark.h>

#include <random>

#include "data/db/databases.h"
#include "connections.h"
#include "data/db/folders.h"
#include "reports/frame/report_run.h"
#include "reports/pattern/pattern_lists.h"
#include "bench_market.h"

namespace {

using bench_market::kStocks;
using bench_market::Market;

void fill(Market& m) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> lots(0, 3000), change(-1, 1);
    std::uniform_int_distribution<int> pick(0, 9);
    std::vector<db::Params> names, quotes, marks;
    const auto code = bench_market::report_code;
    for (int s = 0; s < kStocks; ++s) names.push_back({code(s), "股" + code(s), 1 + s % 2});
    for (const std::string& day : m.days) {
        for (int s = 0; s < kStocks; ++s) {
            const double q = lots(rng);
            quotes.push_back({code(s), day, 50.0, change(rng), q, ""});
            const int p = pick(rng);
            marks.push_back({code(s), day, p == 0 ? "U" : p == 1 ? "D" : "", q * 0.9, q / 300});
        }
    }
    m.folder->insert_rows(db::Database::comb, "stkname", {"stk_no", "stk_name", "market"}, names);
    m.folder->insert_rows(db::Database::comb, "alldata",
                          {"stk_no", "stk_date", "stk_c", "stk_diff", "stk_qty", "stk_ud"}, quotes);
    m.folder->insert_rows(db::Database::comb, "wisescan", {"stk_no", "stk_date", "jump_mark", "ma10", "cycle_rate"},
                          marks);
}

Market& market() { return bench_market::market(fill); }

void run_day(benchmark::State& state, const reports::ReportDef& def) {
    Market& m = market();
    const reports::RepQuery q{m.days.back(), false, m.days.back(), 25, 1};
    bench_market::time_report_run(state, def, q);
}

void BM_GapListsDay(benchmark::State& state) { run_day(state, reports::kGapUpDown); }
void BM_HighTurnoverDay(benchmark::State& state) { run_day(state, reports::kHighTurnover); }

}  // namespace

BENCHMARK(BM_GapListsDay)->Name("BM_GapListsDay/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_GapListsDay>)->Name("BM_GapListsDay/cold")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HighTurnoverDay)->Name("BM_HighTurnoverDay/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_HighTurnoverDay>)->Name("BM_HighTurnoverDay/cold")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench_market::run_benchmarks(argc, argv); }
