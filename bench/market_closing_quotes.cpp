// The closing quotes of one day over a synthetic market: 1,800 stocks with
// an alldata row and a stkname row each, on the last of 250 trading days.
// One iteration is what the closing-quotes window reads and works out when
// it queries a day: the day's alldata rows joined with stkname in code
// order, and for each row its limit prices, colours and 28 cell texts (the
// grid itself left out). Prints the time per day and the rows made.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "bench_market.h"
#include "connections.h"
#include "data/db/databases.h"
#include "screens/market/closing_quotes.h"

namespace {

using bench_market::kStocks;
using bench_market::Market;

void fill(Market& m) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> move(-0.07, 0.07);
    std::vector<db::Params> names, rows;
    for (int s = 0; s < kStocks; ++s) {
        const std::string code = bench_market::report_code(s);
        names.push_back({code, "股" + code, s % 3 == 0 ? 2 : 1});
        const double prev = 20 + s % 500;
        const double close = std::round(prev * (1 + move(rng)) * 20) / 20;
        rows.push_back({code, m.days.back(), prev, std::max(prev, close), std::min(prev, close), close, close - prev,
                        1000 + s, 1200, 1150, -350.0});
    }
    m.folder->insert_rows(db::Database::comb, "stkname", {"stk_no", "stk_name", "market"}, names);
    m.folder->insert_rows(db::Database::comb, "alldata",
                          {"stk_no", "stk_date", "stk_o", "stk_h", "stk_l", "stk_c", "stk_diff", "stk_qty",
                           "ts_today_qty", "ts_last_qty", "f_diff"},
                          rows);
}

void BM_ClosingQuotesDay(benchmark::State& state) {
    Market& m = bench_market::market(fill);
    const std::string day = m.days.back();
    std::size_t made = 0;
    for (auto _ : state) {
        bench_connections::iteration(state);
        made = 0;
        auto c = db::open_db(db::Database::comb);
        db::Rows r = screens::market::query_final_day(c, day);
        while (r.next()) {
            const auto row = screens::market::final_row(r, day);
            benchmark::DoNotOptimize(row);
            ++made;
        }
    }
    state.counters["rows"] = static_cast<double>(made);
}

}  // namespace

BENCHMARK(BM_ClosingQuotesDay)->Name("BM_ClosingQuotesDay/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_ClosingQuotesDay>)
    ->Name("BM_ClosingQuotesDay/cold")
    ->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) { return bench_market::run_benchmarks(argc, argv); }
