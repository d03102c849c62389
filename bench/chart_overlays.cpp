// One full drawing of the main price pane over 850 daily bars, bars 10..850
// drawn (first_bar 9; the overlays work bars 6..850, 845 points, within the
// 846 the channel's read-out holds), with the moving averages (seven lines,
// two of them exponential, with their marks), the Bollinger channel with its consolidation boxes and the
// volume-price divergences all on. Prints the time of one drawing. Goal:
// under 16 ms.

#include <benchmark/benchmark.h>

#include "chart_bars.h"
#include "offscreen_main.h"
#include "support/overlay_settings.h"

#include "chart/chart_state.h"
#include "chart/render/main_chart.h"
#include "chart/shell/f_pan.h"
#include "support/data_folder.h"

namespace {

void BM_MainChartWithOverlays(benchmark::State& state) {
    static test_support::DataFolder folder(false);
    static chart::f_pan* w = [] {
        auto* f = new chart::f_pan;
        f->P_main_m.move(1600, 331, 10545, 5000);
        f->P_mid.move(500, 5331, 14125, 200);
        return f;
    }();
    write_overlay_settings(folder);
    chart::ChartState& s = chart::chart_state();
    fill_chart_bars(s);
    const int which = static_cast<int>(state.range(0));
    s.ma_on = which == 1 || which == 4 ? -1 : 0;
    s.bol_on = which == 2 || which == 4 ? -1 : 0;
    s.qty_prc_on = which == 3 || which == 4 ? -1 : 0;
    s.bol_mode_a = s.bol_mode_b = -1;
    double bw = s.bar_width;
    for (auto _ : state) chart::draw_main_chart(*w, chart::chart_state(), bw);
    if (s.first_bar != 9) state.SkipWithError("bars 10..850 are not the drawn ones");
    if (which == 4 && (w->frame_marks.ma_lines.ma_buf[0][0] != 7 || w->frame_marks.bollinger.bol_buf[850] != 845))
        state.SkipWithError("an overlay did not draw");
}
// Argument: 0 no overlay, 1 the moving averages, 2 the Bollinger overlay, 3
// the volume-price divergences, 4 all three.
BENCHMARK(BM_MainChartWithOverlays)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return run_offscreen_benchmarks(argc, argv); }
