// Support and resistance line detection over one 100-bar series on the
// window's chart (10,455 x 6,135 twips). One iteration runs the whole
// detection once (pivots, thinning, three-pivot and long lines), as one
// redraw does; the figure is the time per iteration, against the few
// milliseconds a redraw may take.
//   BM_SrLinesPeaks:  three equal peaks and two valleys (a handful of lines).
//   BM_SrLinesZigZag: a pivot every fourth bar on a slow drift, the densest
//                     pivot lists ordinary data reaches, many lines accepted.
//   BM_SrLinesFlat:   every high equal (a flat stretch: 94 pivots before thinning).

#include <benchmark/benchmark.h>

#include <algorithm>

#include "screens/support/sr_fixture.h"
#include "screens/support/sr_lines.h"

namespace {

using namespace screens::support;

SrBars zig_zag() {
    SrBars bars{};
    for (int i = 1; i <= kSrSlots; ++i) {
        const float h = 50 + 0.02f * i + ((i % 4) == 0 ? 2.0f : (i % 2) ? 1.0f : 0.5f);
        bars[i] = {0, h - 1, h, h - 2, h - 0.5f, 1000, 1070101};
    }
    return bars;
}

SrBars flat() {
    SrBars bars{};
    for (int i = 1; i <= kSrSlots; ++i) bars[i] = {0, 49, 50, static_cast<float>(45 + i % 5), 49.5f, 1000, 1070101};
    return bars;
}

void run(benchmark::State& state, const SrBars& bars) {
    float hi = 0, lo = 99999;
    for (int i = 1; i <= kSrSlots; ++i) hi = std::max(hi, bars[i][col_high]), lo = std::min(lo, bars[i][col_low]);
    const ChartGeometry g = *chart_geometry(10455, 6135, hi, lo);
    std::size_t lines = 0;
    for (auto _ : state) {
        const SrDetection d = find_sr_lines(bars, 1, g);
        lines = d.lines.size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
}

void BM_SrLinesPeaks(benchmark::State& state) { run(state, sr_test::peak_bars()); }
void BM_SrLinesZigZag(benchmark::State& state) { run(state, zig_zag()); }
void BM_SrLinesFlat(benchmark::State& state) { run(state, flat()); }
BENCHMARK(BM_SrLinesPeaks);
BENCHMARK(BM_SrLinesZigZag);
BENCHMARK(BM_SrLinesFlat);

}  // namespace

BENCHMARK_MAIN();
