// One full drawing of the main price pane with 850 visible daily bars:
// candlesticks with shadows, grid, date labels, and (second case) the trend
// highlights and the in/out-flow rules as well. Goal: under 16 ms.

#include <benchmark/benchmark.h>

#include "chart_bars.h"
#include "offscreen_main.h"

#include <cmath>

#include "chart/chart_state.h"
#include "chart/render/main_chart.h"
#include "chart/shell/f_pan.h"

namespace {

void fill_state(chart::FrameMarks& marks, bool busy) {
    chart::ChartState& s = chart::chart_state();
    fill_chart_bars(s);
    if (busy) {
        s.trd_on = -1;
        s.signal_on = -1;
        s.signal_mode = -1;
        marks.inout_count = 850;
        for (int k = 0; k <= 850; ++k)
            marks.inout_vals[static_cast<std::size_t>(k)] = static_cast<float>(std::sin(k * 0.3) * 100);
    }
}

void BM_MainChartDraw(benchmark::State& state) {
    static chart::f_pan* w = [] {
        auto* f = new chart::f_pan;
        f->P_main_m.move(1600, 331, 11150, 5000);
        f->P_mid.move(500, 5331, 14125, 200);
        return f;
    }();
    fill_state(w->frame_marks, state.range(0) != 0);
    double bw = chart::chart_state().bar_width;
    for (auto _ : state) {
        chart::draw_main_chart(*w, chart::chart_state(), bw);
    }
    if (chart::chart_state().first_bar != 1) state.SkipWithError("not every bar is visible");
}
BENCHMARK(BM_MainChartDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return run_offscreen_benchmarks(argc, argv); }
