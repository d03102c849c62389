// The chart window's repaint sequences over a data folder holding the pane
// background files: redraw_all (the main row's left panel, the strip, the
// main pane with 850 daily bars, the four sub-panes' left panels and middle
// panes, each reading its background file again) and paint_all (sixteen
// painters, fifteen files). Goal: a redraw well under 50 ms, so paging and
// zooming stay smooth.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/render/panes.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/pane_layout.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui/ui.h"

namespace {

constexpr int kBars = 850;

void fill_state() {
    chart::ChartState& s = chart::chart_state();
    s = chart::ChartState{};
    double c = 60;
    unsigned seed = 11;
    for (int i = 1; i <= kBars; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double o = c;
        c = std::max(5.0, c + ((seed >> 16) % 1000 / 1000.0 - 0.49) * 2.0);
        s.disp_series(i, chart::col::date) = static_cast<float>(1000000 + (i / 22 + 1) * 100 + i % 22 + 1);
        s.disp_series(i, chart::col::open) = static_cast<float>(o);
        s.disp_series(i, chart::col::high) = static_cast<float>(std::max(o, c) + (seed % 100) / 80.0);
        s.disp_series(i, chart::col::low) = static_cast<float>(std::min(o, c) - (seed % 77) / 80.0);
        s.disp_series(i, chart::col::close) = static_cast<float>(c);
        s.disp_series(i, chart::col::change) = static_cast<float>(c - o);
        s.disp_series(i, chart::col::volume) = static_cast<float>(1000 + seed % 5000);
    }
    s.day_count = s.last_bar = s.end_bar = kBars;
    s.period_mode = 1;
    s.bar_width = 0.11f;
    s.x_scale = 0.75f;
    s.right_blank = 4;
    s.rev_on = -1;
    s.frame_color = 0x808000;
    s.desk_setup[15] = "點線";
    s.desk_setup[16] = "8421504";
    s.desk_setup[21] = "255";
    s.desk_setup[24] = "65280";
    s.desk_setup[29] = "1";
    s.desk_setup[30] = "4210752";
    for (int item : {2, 6, 17, 19, 31, 33}) s.desk_setup[static_cast<std::size_t>(item)] = "1";
    for (int item : {3, 7, 18, 20, 32, 34}) s.desk_setup[static_cast<std::size_t>(item)] = "0";
    s.pane_top = chart::pane_tops({1, 0.8f, 0.7f, 0.6f, 0.5f}, 7000, 8000);
    s.tec_pane_count = 4;
}

struct Window {
    test_support::ScopedPlatform platform;
    test_support::DataFolder folder{false};
    chart::f_pan w;
    Window() {
        app::shell().frame_w = 22000;
        app::shell().side_panel_w = 6900;
        app::shell().grid_area_h = 7000;
        app::shell().pan_area_h = 8000;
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

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ui::test::destroy_all_forms();
    return 0;
}
