// The loads of the multi-pane window: nine panes, each a stock with 2,500
// trading days (about ten years) in user.fan. One iteration loads the bars of
// all nine panes in one period, one connection read per pane, as a reload
// after a step does: BM_NinePanes/0 by day, /1 by week, /2 by month (the month
// read walks about 150 months of day rows per pane). BM_MonthStep is one
// month step of the shared end date along the calendar of 2330. Figures: time
// per iteration.

#include <benchmark/benchmark.h>

#include "bench_market.h"
#include "connections.h"
#include "data/db/databases.h"
#include "screens/multi_pane/pane_data.h"

namespace {

namespace mp = screens::multi_pane;

constexpr int kHistory = 2500;
const char* const kCodes[mp::kMaxPanes] = {"2330", "1101", "1102", "1216", "1301", "1303", "2002", "2317", "2412"};

std::vector<std::string>& history() {
    static std::vector<std::string> keys;
    return keys;
}

void fill(bench_market::Market& m) {
    history() = test_support::weekday_keys({2014, 1, 2}, kHistory);
    for (int p = 0; p < mp::kMaxPanes; ++p) {
        std::vector<test_support::day_bar> bars;
        for (int d = 0; d < kHistory; ++d) {
            const double c = 50 + (d + p) % 40 * 0.5;
            bars.push_back({history()[std::size_t(d)], c - 0.5, c + 1, c - 1, c, 1000.0 + d});
        }
        m.folder->add_day_bars(kCodes[p], bars);
    }
}

void BM_NinePanes(benchmark::State& state) {
    bench_market::market(fill);
    const char period = "dwm"[state.range(0)];
    for (auto _ : state) {
        bench_connections::iteration(state);
        int bars = 0;
        for (const char* code : kCodes) {
            auto user = db::open_db(db::Database::user);
            bars += mp::read_pane_bars(user, code, history().back(), period).oldest();
        }
        benchmark::DoNotOptimize(bars);
    }
}

void BM_MonthStep(benchmark::State& state) {
    bench_market::market(fill);
    for (auto _ : state) {
        bench_connections::iteration(state);
        auto user = db::open_db(db::Database::user);
        benchmark::DoNotOptimize(mp::step_end_date(user, history().back(), 75, 'm', true));
    }
}

BENCHMARK(BM_NinePanes)->Name("BM_NinePanes/warm")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_NinePanes>)
    ->Name("BM_NinePanes/cold")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthStep)->Name("BM_MonthStep/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_MonthStep>)->Name("BM_MonthStep/cold")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_market::run_benchmarks(argc, argv); }
