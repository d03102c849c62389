// The chart window's repaint sequences over a data folder holding the pane
// background files: redraw_all (the main row's left panel, the strip, the
// main pane with 850 daily bars, the four sub-panes' left panels and middle
// panes, each reading its background file again) and paint_all (sixteen
// painters, fifteen files). Goal: a redraw well under 50 ms, so paging and
// zooming stay smooth.

#include <benchmark/benchmark.h>

#include "chart_bars.h"
#include "offscreen_main.h"

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/render/panes.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/pane_layout.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"

namespace {

void fill_state() {
    chart::ChartState& s = chart::chart_state();
    fill_chart_bars(s);
    s.frame_color = 0x808000;
    for (int item : {2, 6, 17, 19, 31, 33}) s.desk_setup[static_cast<std::size_t>(item)] = "1";
    for (int item : {3, 7, 18, 20, 32, 34}) s.desk_setup[static_cast<std::size_t>(item)] = "0";
    set_chart_area(s);
}

struct Window {
    test_support::ScopedPlatform platform;
    test_support::DataFolder folder{false};
    chart::f_pan w;
    Window() {
        fill_state();
        chart::paint_all(w);
        chart::build_window_backgrounds(w);  // the fifteen background files
    }
};

Window& window() {
    static auto* win = new Window;
    return *win;
}

void BM_RedrawAll(benchmark::State& state) {
    Window& win = window();
    for (auto _ : state) chart::redraw_all(win.w);
    if (chart::chart_state().first_bar != 1) state.SkipWithError("not every bar is visible");
}
BENCHMARK(BM_RedrawAll)->Unit(benchmark::kMillisecond);

void BM_PaintAll(benchmark::State& state) {
    Window& win = window();
    for (auto _ : state) chart::paint_all(win.w);
}
BENCHMARK(BM_PaintAll)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return run_offscreen_benchmarks(argc, argv); }
