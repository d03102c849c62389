// The margin and short-sale reports over a synthetic whole market in a data
// folder: 1,800 stocks and 250 trading days (a year) in alldata, a level
// mark on a fifth of the stocks each day in wisescan. One iteration is what
// 另查 does for one query: open comb.fan, compute both lists (merged
// market, ranking count 100) and write the page cache files. Cases: the
// margin change ranking of one day, of 20 days and of the whole year (the
// heaviest grouping), the short-to-margin ratio of a day, and the margin
// high-level list of a day.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "data/db/databases.h"
#include "connections.h"
#include "data/db/folders.h"
#include "reports/frame/report_run.h"
#include "reports/margin/level_lists.h"
#include "reports/margin/margin_rankings.h"
#include "bench_market.h"

namespace {

using bench_market::kDays;
using bench_market::kStocks;
using bench_market::Market;

// Two thirds of the stocks listed, the rest OTC; built once, day after day
// as the download appends them.
void fill(Market& m) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> lots(0, 5000), change(-1, 1);
    std::vector<db::Params> names, rows, marks;
    const auto code = bench_market::report_code;
    for (int s = 0; s < kStocks; ++s) names.push_back({code(s), "股" + code(s), s % 3 == 2 ? 2 : 1});
    for (const std::string& day : m.days) {
        for (int s = 0; s < kStocks; ++s) {
            const double ts_last = std::round(lots(rng)), ch_last = std::round(lots(rng) / 3);
            rows.push_back({code(s), day, 50.0, change(rng), "", 5000.0, std::round(lots(rng)), std::round(lots(rng)),
                            ts_last + std::round(change(rng) * 200), ts_last, ch_last + std::round(change(rng) * 50),
                            ch_last, lots(rng) / 50});
            if (s % 5 == 0) marks.push_back({code(s), day, s % 2 ? "H" : "L", "H"});
        }
    }
    m.folder->insert_rows(db::Database::comb, "stkname", {"stk_no", "stk_name", "market"}, names);
    m.folder->insert_rows(db::Database::comb, "alldata",
                          {"stk_no", "stk_date", "stk_c", "stk_diff", "stk_ud", "stk_qty", "ts_buy", "ts_sale",
                           "ts_today_qty", "ts_last_qty", "ch_today_qty", "ch_last_qty", "m_diff"},
                          rows);
    m.folder->insert_rows(db::Database::comb, "wisescan", {"stk_no", "stk_date", "ts", "ch"}, marks);
}

Market& market() { return bench_market::market(fill); }

void run(benchmark::State& state, const reports::ReportDef& def, int days_back) {
    Market& m = market();
    const reports::RepQuery q{m.days[static_cast<std::size_t>(kDays - 1 - days_back)], days_back > 0, m.days.back(),
                              100, 3};
    bench_market::time_report_run(state, def, q);
}

void BM_MarginChangeDay(benchmark::State& state) { run(state, reports::kMarginChangeRanking, 0); }
void BM_MarginChangeRange20(benchmark::State& state) { run(state, reports::kMarginChangeRanking, 19); }
void BM_MarginChangeRangeYear(benchmark::State& state) { run(state, reports::kMarginChangeRanking, kDays - 1); }
void BM_ShortMarginRatioDay(benchmark::State& state) { run(state, reports::kShortMarginRatioRanking, 0); }
void BM_MarginHighListDay(benchmark::State& state) { run(state, reports::kMarginHighList, 0); }

}  // namespace

BENCHMARK(BM_MarginChangeDay)->Name("BM_MarginChangeDay/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_MarginChangeDay>)->Name("BM_MarginChangeDay/cold")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarginChangeRange20)->Name("BM_MarginChangeRange20/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_MarginChangeRange20>)
    ->Name("BM_MarginChangeRange20/cold")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarginChangeRangeYear)->Name("BM_MarginChangeRangeYear/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_MarginChangeRangeYear>)
    ->Name("BM_MarginChangeRangeYear/cold")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortMarginRatioDay)->Name("BM_ShortMarginRatioDay/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_ShortMarginRatioDay>)
    ->Name("BM_ShortMarginRatioDay/cold")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarginHighListDay)->Name("BM_MarginHighListDay/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_MarginHighListDay>)
    ->Name("BM_MarginHighListDay/cold")
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench_market::run_benchmarks(argc, argv); }
