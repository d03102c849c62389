// The institutional and big-order signal lists over a synthetic whole
// market in a data folder: 1,800 stocks and 250 trading days (a year) in
// alldata and wisescan, a fifth of the stocks marked bought or sold together
// each day, random big-order and retail figures, streaks and absolute marks.
// One iteration is what 另查 does for one day of one report: open comb.fan,
// compute both lists (names joined, no look-up per row) and write the two
// page cache files.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "data/db/databases.h"
#include "connections.h"
#include "data/db/folders.h"
#include "reports/frame/report_run.h"
#include "reports/investor_lists/big_order_lists.h"
#include "reports/investor_lists/group_lists.h"
#include "reports/investor_lists/institution_lists.h"
#include "bench_market.h"

namespace {

using bench_market::kDays;
using bench_market::kStocks;
using bench_market::Market;

void fill(Market& m) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> lots(-3000, 3000), change(-1, 1);
    std::uniform_int_distribution<int> pick(0, 9), streak(0, 12);
    std::vector<db::Params> names, quotes, marks;
    const auto code = bench_market::report_code;
    for (int s = 0; s < kStocks; ++s) names.push_back({code(s), "股" + code(s), 1});
    for (const std::string& day : m.days) {
        for (int s = 0; s < kStocks; ++s) {
            const double f = lots(rng), t = lots(rng), d = lots(rng);
            quotes.push_back({code(s), day, 50.0, change(rng), 5000.0, "", f, t, d, std::abs(f), std::abs(t),
                              std::abs(d), std::abs(f + t)});
            const int p = pick(rng);
            const char* mark = p == 0 ? "B" : p == 1 ? "S" : "";
            marks.push_back(
                {code(s), day, mark, f + t + d, d / 5, streak(rng), streak(rng), streak(rng), streak(rng), mark, mark});
        }
    }
    m.folder->insert_rows(db::Database::comb, "stkname", {"stk_no", "stk_name", "market"}, names);
    m.folder->insert_rows(db::Database::comb, "alldata",
                          {"stk_no", "stk_date", "stk_c", "stk_diff", "stk_qty", "stk_ud", "f_diff", "t_diff", "s_diff",
                           "b_buy", "b_sale", "n_buy", "n_sale"},
                          quotes);
    m.folder->insert_rows(db::Database::comb, "wisescan",
                          {"stk_no", "stk_date", "fbs_mark", "fbs", "last_one", "f_buy_day", "f_sale_day", "m_buy_day",
                           "m_sale_day", "abs_f", "abs_b"},
                          marks);
}

Market& market() { return bench_market::market(fill); }

// One day of a report at its opening query (5 days and 外資 in the group
// lists, 7 percent in the last-trade list).
void run_day(benchmark::State& state, const reports::ReportDef& def) {
    Market& m = market();
    const reports::RepQuery q{m.days.back(), false, m.days.back(), def.default_top, 1, def.default_ratio};
    bench_market::time_report_run(state, def, q);
}

void BM_InstitutionsTogetherDay(benchmark::State& state) { run_day(state, reports::kInstitutionsTogether); }
void BM_LastTradeBigOrdersDay(benchmark::State& state) { run_day(state, reports::kLastTradeBigOrders); }
void BM_BigOrdersDay(benchmark::State& state) { run_day(state, reports::kBigOrders); }
void BM_BigOrdersRetailDay(benchmark::State& state) { run_day(state, reports::kBigOrdersRetail); }
void BM_StreaksDay(benchmark::State& state) { run_day(state, reports::kStreaks); }
void BM_AbsoluteDay(benchmark::State& state) { run_day(state, reports::kAbsolute); }

}  // namespace

BENCHMARK(BM_InstitutionsTogetherDay)->Name("BM_InstitutionsTogetherDay/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_InstitutionsTogetherDay>)
    ->Name("BM_InstitutionsTogetherDay/cold")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastTradeBigOrdersDay)->Name("BM_LastTradeBigOrdersDay/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_LastTradeBigOrdersDay>)
    ->Name("BM_LastTradeBigOrdersDay/cold")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigOrdersDay)->Name("BM_BigOrdersDay/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_BigOrdersDay>)->Name("BM_BigOrdersDay/cold")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigOrdersRetailDay)->Name("BM_BigOrdersRetailDay/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_BigOrdersRetailDay>)
    ->Name("BM_BigOrdersRetailDay/cold")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreaksDay)->Name("BM_StreaksDay/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_StreaksDay>)->Name("BM_StreaksDay/cold")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbsoluteDay)->Name("BM_AbsoluteDay/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_AbsoluteDay>)->Name("BM_AbsoluteDay/cold")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench_market::run_benchmarks(argc, argv); }
