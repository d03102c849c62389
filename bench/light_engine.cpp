// The traffic light: BM_LightEngine runs both passes with every rule group
// and the signal marks over 850 visible daily bars (the first at bar 1, so
// the look-back rules reach bar 0), as at every repaint of the main pane;
// nothing is painted. Goal: a few milliseconds per run.

#include <benchmark/benchmark.h>

#include "chart_bars.h"

#include "chart/render/main_signals.h"
#include "chart/signal/light_frame.h"
#include "chart/signal/light_rules.h"

namespace {

void BM_LightEngine(benchmark::State& state) {
    static chart::ChartState s;
    fill_chart_bars(s);
    s.first_bar = 1;
    const chart::SignalBars sb = chart::signal_bars(s);
    std::size_t marks = 0;
    for (auto _ : state) {
        chart::signal::LightEngine e{.bars = sb.bars,
                                     .geo = {.width = 12000, .height = 6000, .bar_width = s.bar_width,
                                             .right_blank = s.right_blank, .end_bar = s.end_bar,
                                             .main_scale = 60, .main_base = 0},
                                     .first_bar = s.first_bar,
                                     .end_bar = s.end_bar,
                                     .light_band_on = -1,
                                     .sensitive = false,
                                     .run = chart::signal::LightRun(chart::kDispRows),
                                     .sig_rows = s.sig_rows,
                                     .paint = {},
                                     .last_mark_dir = s.last_mark_dir,
                                     .vol20_list = s.vol20_list,
                                     .above_ma_count = s.above_ma_count,
                                     .below_ma_count = s.below_ma_count,
                                     .last_ma_slope = s.last_ma_slope};
        e.run_light(s.candle_flags, chart::signal::light_rule_steps(s.light_marks));
        marks += e.paint.bands.size() + e.paint.triangles.size();
        benchmark::DoNotOptimize(marks);
    }
    state.counters["marks_per_run"] = static_cast<double>(marks) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LightEngine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
