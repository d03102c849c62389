// One run of the average-price divergence overlay over the widest view it
// works: bars 101..850 shown (its CCI read from bar 29), on the main pane of
// the chart bars. Argument: the display mode, 1 (divergences, zones and
// trend state), 4 (trend-state marks only) or 5 (the turn families with the
// second-stage signals). Prints the time of one run;
// it is part of one drawing, whose goal is under 16 ms.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "chart_bars.h"
#include "offscreen_main.h"

#include "chart/chart_state.h"
#include "chart/render/overlay_hooks.h"
#include "chart/shell/f_pan.h"
#include "support/data_folder.h"

namespace {

void BM_AveragePriceDivergence(benchmark::State& state) {
    static test_support::DataFolder folder(false);
    static chart::f_pan* w = [] {
        auto* f = new chart::f_pan;
        f->P_main_m.move(1600, 331, 10545, 5000);
        return f;
    }();
    chart::ChartState& s = chart::chart_state();
    fill_chart_bars(s);
    s.first_bar = 101;
    s.main_scale = 40;
    s.main_base = 20;
    s.cci_bali_on = -1;
    const bool trend_only = state.range(0) == 4, turns = state.range(0) == 5;
    s.cci_mode_a = s.cci_mode_b = trend_only || turns ? 0 : -1;
    s.cci_mode_c = turns ? 0 : -1;
    s.cci_mode_d = turns ? -1 : 0;
    int show_marks = -1;
    for (auto _ : state) {
        // What the drawer clears before its overlays run.
        w->frame_marks.mark_count = 0;
        std::fill(w->frame_marks.bar_mark_code.begin(), w->frame_marks.bar_mark_code.end(), 0);
        std::fill(w->frame_marks.bar_div_code.begin(), w->frame_marks.bar_div_code.end(), 0);
        chart::draw_cci_bali(*w, s, s, s, s, s, w->frame_marks, s.main_scale, s.main_base, show_marks);
    }
    if (state.range(0) == 1 && w->frame_marks.mark_count == 0) state.SkipWithError("the overlay marked nothing");
}
BENCHMARK(BM_AveragePriceDivergence)->Arg(1)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return run_offscreen_benchmarks(argc, argv); }
