// The chart window's repaint sequences over a data folder holding the pane
// background files: redraw_all (the main row's left panel, the strip, the
// main pane with 850 daily bars, the four sub-panes' left panels and middle
// panes, each taking its background picture, read once and kept while its
// file stays the same) and paint_all (sixteen painters, fifteen pictures),
// with empty sub-panes and no overlay.
//
// BM_RedrawEverything is what a user sees: the same redraw with the KD,
// volume, MACD and RSI panes in the four sub-panes and every main-pane
// overlay that works from the bars alone on (moving averages, Bollinger
// channel and boxes, volume-price and average-price divergences, the bali
// marks, the week trend, the strategy 3, 4 and 7 overlays and the traffic
// light); BM_RedrawFourPanes the same panes with no overlay. Goal: under
// 4.5 ms with everything on, on a quiet machine. The timed redraws are of an
// unchanged chart (what the window kept from the drawing before may serve).
//
// With TOVEK_BENCH_PICTURES set to a folder, BM_RedrawEverything saves the
// main pane and the four sub-panes as PNG files there after its first
// drawing (main.png, sub1.png ...) and again after the timed ones
// (main_again.png ...), so that two builds' pictures can be compared pixel
// for pixel.

#include <benchmark/benchmark.h>

#include <QImage>

#include <cstdlib>
#include <string>

#include "chart_bars.h"
#include "four_sub_panes.h"
#include "offscreen_main.h"
#include "overlay_settings.h"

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
        chart::paint_all(w, chart::chart_state());
        chart::build_window_backgrounds(w, chart::chart_state());  // the fifteen background files
    }
};

Window& window() {
    static auto* win = new Window;
    return *win;
}

void BM_RedrawAll(benchmark::State& state) {
    Window& win = window();
    for (auto _ : state) chart::redraw_all(win.w, chart::chart_state());
    if (chart::chart_state().first_bar != 1) state.SkipWithError("not every bar is visible");
}
BENCHMARK(BM_RedrawAll)->Unit(benchmark::kMillisecond);

void BM_PaintAll(benchmark::State& state) {
    Window& win = window();
    for (auto _ : state) chart::paint_all(win.w, chart::chart_state());
}
BENCHMARK(BM_PaintAll)->Unit(benchmark::kMillisecond);

// The overlays' settings files and display flags.
void overlays_on(test_support::DataFolder& folder, chart::ChartState& s) {
    write_overlay_settings(folder);
    s.ma_on = s.bol_on = s.qty_prc_on = s.bali_on = s.cci_bali_on = s.trd_on = -1;
    s.bol_mode_a = s.bol_mode_b = -1;
    s.cci_mode_a = s.cci_mode_b = -1;
    s.pan3_on = s.pan4_on = s.pan7_on = -1;
    s.light_on = s.light_mode = s.pan5_mode = -1;
}

struct FullWindow : FourSubPaneWindow {
    explicit FullWindow(bool overlays) {
        chart::ChartState& s = chart::chart_state();
        s.frame_color = 0x808000;
        for (int item : {2, 6, 17, 19, 31, 33}) s.desk_setup[static_cast<std::size_t>(item)] = "1";
        for (int item : {3, 7, 18, 20, 32, 34}) s.desk_setup[static_cast<std::size_t>(item)] = "0";
        if (overlays) overlays_on(folder, s);
        chart::paint_all(w, chart::chart_state());
        chart::build_window_backgrounds(w, chart::chart_state());
    }
};

void save_pictures(const chart::f_pan& w, const std::string& suffix) {
    const char* dir = std::getenv("TOVEK_BENCH_PICTURES");
    if (dir == nullptr) return;
    const std::string d(dir);
    const auto save = [&](const ui::Canvas& c, const char* name) {
        c.backing_image().save(QString::fromStdString(d + "/" + name + suffix + ".png"));
    };
    save(w.P_main_m, "main");
    save(w.P_d1_m, "sub1");
    save(w.P_d2_m, "sub2");
    save(w.P_d3_m, "sub3");
    save(w.P_d4_m, "sub4");
}

void redraw_full(benchmark::State& state, bool overlays) {
    static FullWindow* win = nullptr;
    delete win;
    win = new FullWindow(overlays);
    chart::redraw_all(win->w, chart::chart_state());
    if (overlays) save_pictures(win->w, "");
    for (auto _ : state) chart::redraw_all(win->w, chart::chart_state());
    if (overlays) save_pictures(win->w, "_again");
    const chart::ChartState& s = chart::chart_state();
    if (s.first_bar != 1) state.SkipWithError("not every bar is visible");
}

void BM_RedrawFourPanes(benchmark::State& state) { redraw_full(state, false); }
BENCHMARK(BM_RedrawFourPanes)->Unit(benchmark::kMillisecond);

void BM_RedrawEverything(benchmark::State& state) { redraw_full(state, true); }
BENCHMARK(BM_RedrawEverything)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return run_offscreen_benchmarks(argc, argv); }
