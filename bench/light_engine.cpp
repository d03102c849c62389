// The traffic light: BM_LightEngine runs both passes with every rule group
// and the signal marks over 850 visible daily bars (the first at bar 1, so
// the look-back rules reach bar 0), as at every repaint of the main pane;
// nothing is painted. Goal: under 8 ms per run, a share of one redraw that
// leaves the candles and the other overlays their room in a frame (each bar's
// KD of each period is computed once, the rules share it).

#include <benchmark/benchmark.h>

#include <vector>

#include "chart_bars.h"

#include "chart/render/main_signals.h"
#include "chart/strategy_marks/light_rules.h"

namespace {

void BM_LightEngine(benchmark::State& state) {
    static chart::ChartState s;
    fill_chart_bars(s);
    s.first_bar = 1;
    s.pan5_mode = -1;
    const chart::SignalBars sb = chart::signal_bars(s);
    const chart::strategy_marks::LightGeometry geo{.width = 12000,
                                                   .height = 6000,
                                                   .bar_width = s.bar_width,
                                                   .right_blank = s.right_blank,
                                                   .end_bar = s.end_bar,
                                                   .main_scale = 60,
                                                   .main_base = 0};
    std::size_t marks = 0;
    chart::strategy_marks::SigRows rows{};
    const std::vector<int> candle_flags(chart::kDispRows, 0);
    for (auto _ : state) {
        const chart::strategy_marks::LightPaint p =
            chart::strategy_marks::run_chart_light(s, s, s, candle_flags, rows, sb.bars, geo, false);
        marks += p.bands.size() + p.triangles.size();
        benchmark::DoNotOptimize(marks);
    }
    state.counters["marks_per_run"] = static_cast<double>(marks) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LightEngine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
