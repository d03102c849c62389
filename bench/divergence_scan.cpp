// One stock of the indicator divergence scan: its day table of 2,500 days
// (ten years) read up to the newest date, its bars of the period built into
// the working window and KD(9) computed, with the default window of 45 bars.
// One iteration handles the stock once, as the scan does for each of some
// 1,800 candidates; the figure is the time per iteration.
//   BM_DivergenceStock/0,1,2: day, week, month bars, reading only the newest
//                             rows the window needs.
//   BM_DivergenceWholeHistory/0,1,2: the same from the whole history, the
//                             read the scan avoids (the ratio to the above
//                             is the saving).

#include <benchmark/benchmark.h>

#include <memory>

#include "screens/divergence/divergence_scan.h"
#include "connections.h"
#include "support/data_folder.h"

namespace {

using namespace screens::divergence;

constexpr int kDays = 2500;

struct Stock {
    std::unique_ptr<test_support::DataFolder> folder;
    std::string newest;
};

Stock& stock() {
    static Stock s;
    if (s.folder) return s;
    s.folder = std::make_unique<test_support::DataFolder>();
    const auto keys = test_support::weekday_keys({2015, 1, 5}, kDays);
    std::vector<test_support::day_bar> days;
    for (int d = 0; d < kDays; ++d) {
        const double c = 50 + 10 * ((d * 37) % 23) / 23.0 + d * 0.01;
        days.push_back({keys[std::size_t(d)], c - 0.3, c + 0.6, c - 0.7, c, 1000.0 + d});
    }
    s.folder->add_day_bars("2330", days);
    s.newest = keys.back();
    return s;
}

Period period_arg(const benchmark::State& state) { return static_cast<Period>(state.range(0)); }

void BM_DivergenceStock(benchmark::State& state) {
    ScanSettings s;
    s.period = period_arg(state);
    DivergenceWork w;
    w.scan_code = "2330";
    w.scan_date = stock().newest;
    for (auto _ : state) {
        bench_connections::iteration(state);
        load_and_calc(w, s, s.bar_count());
        benchmark::DoNotOptimize(find_divergences(w, s));
    }
}

void BM_DivergenceWholeHistory(benchmark::State& state) {
    ScanSettings s;
    s.period = period_arg(state);
    DivergenceWork w;
    set_window(w, s.bar_count());
    for (auto _ : state) {
        bench_connections::iteration(state);
        fill_work_bars(w, s.period, w.bar_count, read_day_rows("2330", stock().newest, kDays));
        calc_indicator(w, s);
        benchmark::DoNotOptimize(find_divergences(w, s));
    }
}

BENCHMARK(BM_DivergenceStock)->Name("BM_DivergenceStock/warm")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_connections::cold<BM_DivergenceStock>)
    ->Name("BM_DivergenceStock/cold")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DivergenceWholeHistory)
    ->Name("BM_DivergenceWholeHistory/warm")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_connections::cold<BM_DivergenceWholeHistory>)
    ->Name("BM_DivergenceWholeHistory/cold")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The data folder goes before the folder settings it restores.
    stock().folder.reset();
    benchmark::Shutdown();
    return 0;
}
