// The cross-hair over the chart window with 850 bars visible and four
// indicator sub-panes drawn. BM_CrossHairSweep: one iteration moves the
// cross-hair across all 850 places of a sub-pane, each move refreshing the
// price read-out and the four legends; the figure is items_per_second =
// moves per second (a mouse sends at most a few hundred a second).

#include <benchmark/benchmark.h>

#include "four_sub_panes.h"
#include "offscreen_main.h"

#include "chart/chart_state.h"
#include "chart/osc/tec_pane.h"
#include "chart/shell/keyboard.h"

namespace {

struct Window : FourSubPaneWindow {
    Window() {
        chart::ChartState& s = chart::chart_state();
        s.cross_on = -1;
        s.cross_x = -80;
        s.cross_y.fill(-80);
        s.window_mark_x = -80;
        for (int p = 1; p <= 4; ++p) chart::draw_tec_pane(w, chart::chart_state(), p);
    }
};

void BM_CrossHairSweep(benchmark::State& state) {
    static auto* win = new Window;
    const double W = win->w.P_main_m.width();
    const double pitch = 112.0 * chart::chart_state().bar_width;
    for (auto _ : state) {
        for (int place = 1; place <= kBars; ++place) {
            double y = 500;
            chart::move_cursor(win->w, W - 80 - (place - 0.5) * pitch, y, 1);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_CrossHairSweep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return run_offscreen_benchmarks(argc, argv); }
