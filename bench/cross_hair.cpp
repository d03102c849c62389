// The cross-hair over the chart window with 850 bars visible and four
// indicator sub-panes drawn. BM_CrossHairSweep: one iteration moves the
// cross-hair across all 850 places of a sub-pane, each move refreshing the
// price read-out and the four legends; the figure is items_per_second =
// moves per second (a mouse sends at most a few hundred a second).

#include <benchmark/benchmark.h>

#include <string>

#include "chart_bars.h"
#include "offscreen_main.h"

#include "chart/chart_state.h"
#include "chart/osc/osc_panes.h"
#include "chart/osc/tec_pane.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/keyboard.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"

namespace {

struct Window {
    test_support::ScopedPlatform platform;
    test_support::DataFolder folder{false};
    chart::f_pan w;
    Window() {
        chart::ChartState& s = chart::chart_state();
        fill_chart_bars(s);
        set_chart_area(s);
        s.first_bar = 1;
        s.cross_on = -1;
        s.cross_x = -80;
        s.cross_y.fill(-80);
        s.window_mark_x = -80;
        s.tec_count = 4;
        s.tec_list_no[1] = chart::tec::kd;
        s.tec_list_no[2] = chart::tec::qty;
        s.tec_list_no[3] = chart::tec::macd;
        s.tec_list_no[4] = chart::tec::rsi;
        w.VScroll1.set_max(1);
        w.VScroll1.set_value(1);
        folder.write_file("kd.inf", "\"9\",\"3\",\"3\",255,65280,1,2,3,16711680\r\n");
        folder.write_file("qty.inf", "255,65280,16776960,1,2,3\r\n\"1\",\"5\"\r\n\"1\",\"20\"\r\n");
        folder.write_file("macd.inf", "\"9\",\"12\",\"26\",255,65280,16711680,16776960,1,2,3,4\r\n");
        folder.write_file("rsi.inf", "\"1\",\"6\",255,1\r\n\"1\",\"12\",65280,2\r\n\"0\",\"24\",1,3\r\n");
        chart::register_sub_pane_engines();
        for (int p = 1; p <= 4; ++p) chart::draw_tec_pane(w, p);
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
