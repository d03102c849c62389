// The net-trading rankings over a synthetic whole market in a data folder:
// 1,800 stocks and 250 trading days (a year) in alldata. One iteration is
// what 另查 does for one query: open comb.fan, compute the net-buy and
// net-sell lists (merged market, ranking count 100) and write the two page
// cache files. Cases: the foreign investors' single day, their range of 20
// days, and the three institutions together over the whole year (the
// heaviest grouping: every day's rows are summed into temp for each list).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "data/db/databases.h"
#include "connections.h"
#include "data/db/folders.h"
#include "reports/frame/report_run.h"
#include "reports/net/net_trading.h"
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
    std::vector<db::Params> names, rows;
    const auto code = bench_market::report_code;
    for (int s = 0; s < kStocks; ++s) names.push_back({code(s), "股" + code(s), s % 3 == 2 ? 2 : 1});
    for (const std::string& day : m.days) {
        for (int s = 0; s < kStocks; ++s) {
            db::Params row{code(s), day, 50.0, change(rng), ""};
            for (int g = 0; g < 3; ++g) {
                const double buy = std::round(lots(rng)), sale = std::round(lots(rng));
                row.insert(row.end(), {buy, sale, buy - sale});
            }
            row.insert(row.end(), {123456.0, 12.34});
            rows.push_back(std::move(row));
        }
    }
    m.folder->insert_rows(db::Database::comb, "stkname", {"stk_no", "stk_name", "market"}, names);
    m.folder->insert_rows(db::Database::comb, "alldata",
                          {"stk_no", "stk_date", "stk_c", "stk_diff", "stk_ud", "f_buy", "f_sale", "f_diff", "t_buy",
                           "t_sale", "t_diff", "s_buy", "s_sale", "s_diff", "f_total", "f_rate"},
                          rows);
}

Market& market() { return bench_market::market(fill); }

void run(benchmark::State& state, const reports::ReportDef& def, int days_back) {
    Market& m = market();
    const reports::RepQuery q{m.days[static_cast<std::size_t>(kDays - 1 - days_back)], days_back > 0, m.days.back(),
                              100, 3};
    bench_market::time_report_run(state, def, q);
}

void BM_ForeignNetDay(benchmark::State& state) { run(state, reports::kForeignNetRanking, 0); }
void BM_ForeignNetRange20(benchmark::State& state) { run(state, reports::kForeignNetRanking, 19); }
void BM_AllNetRangeYear(benchmark::State& state) { run(state, reports::kAllNetRanking, kDays - 1); }

}  // namespace

BENCHMARK(BM_ForeignNetDay)->Name("BM_ForeignNetDay/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_ForeignNetDay>)->Name("BM_ForeignNetDay/cold")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ForeignNetRange20)->Name("BM_ForeignNetRange20/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_ForeignNetRange20>)
    ->Name("BM_ForeignNetRange20/cold")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllNetRangeYear)->Name("BM_AllNetRangeYear/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_AllNetRangeYear>)->Name("BM_AllNetRangeYear/cold")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench_market::run_benchmarks(argc, argv); }
