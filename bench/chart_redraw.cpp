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
// light); BM_RedrawFourPanes the same panes with no overlay. Both show the
// newest bars of a 1,250-bar stock whose day table is in user.fan, so that
// the view starts some 400 bars in, well past every overlay's look-back.
// Goal: under 4.5 ms with everything on, on a quiet machine. The timed
// redraws are of an unchanged chart (what the window kept from the drawing
// before may serve); BM_RedrawEverythingLastBarChanged is the online
// refresh's: the newest bar's close differs from the drawing before.
//
// A failure any painter or overlay reports fails its benchmark (and the
// program's exit status).
//
// With TOVEK_BENCH_PICTURES set to a folder, BM_RedrawEverything saves the
// main pane and the four sub-panes as PNG files there after its first
// drawing (main.png, sub1.png ...) and again after the timed ones
// (main_again.png ...), so that two builds' pictures can be compared pixel
// for pixel.

#include <benchmark/benchmark.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "chart_bars.h"
#include "four_sub_panes.h"
#include "offscreen_main.h"
#include "overlay_settings.h"

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/render/pane_paint.h"
#include "chart/render/panes.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/pane_layout.h"
#include "common/dates.h"
#include "data/db/schema.h"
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

constexpr int kLongBars = kBars + 400;
const char* const kStock = "2330";

// The reported failures of the benchmark that runs.
std::vector<std::string>& failures() {
    static std::vector<std::string> lines;
    return lines;
}
bool g_failed = false;

// The stock of kLongBars bars on weekdays from 2011 on, in the chart and as
// its day table in user.fan, the view at the newest bar. The bars swing
// around the walk of chart_bars.h (some 44 bars a cycle), so that no bar's
// range spans the 50 bars before it, which strategy 4 would not take.
void long_stock(test_support::DataFolder& folder, chart::ChartState& s) {
    auto bars = std::make_unique<chart::ChartState>();
    fill_chart_bars(*bars, kLongBars);
    const std::vector<std::string> keys = test_support::weekday_keys({2011, 1, 3}, kLongBars);
    db::create_databases(folder.data());
    folder.add_stock(kStock, "台積電");
    std::vector<test_support::day_bar> rows;
    for (int i = 1; i <= kLongBars; ++i) {
        bars->disp_series(i, chart::col::date) =
            static_cast<float>(*common::date_number_from_key(keys[static_cast<std::size_t>(i - 1)]));
        for (int c = chart::col::date; c <= chart::col::volume; ++c) s.disp_series(i, c) = bars->disp_series(i, c);
        const auto swing = static_cast<float>(5 * std::sin(i / 7.0));
        for (int c : {chart::col::open, chart::col::high, chart::col::low, chart::col::close})
            s.disp_series(i, c) += swing;
        const auto v = [&](int c) { return static_cast<double>(s.disp_series(i, c)); };
        rows.push_back({keys[static_cast<std::size_t>(i - 1)], v(chart::col::open), v(chart::col::high),
                        v(chart::col::low), v(chart::col::close), v(chart::col::volume), v(chart::col::change)});
    }
    folder.add_day_bars(kStock, rows);
    s.day_count = s.last_bar = s.end_bar = kLongBars;
    s.bar_width = 0.116f;  // some 845 bars fit: the overlays draw up to 851
    s.cur_stk = std::string(kStock) + "  台積電";
    s.last_bar_date = keys.back();
}

struct FullWindow : FourSubPaneWindow {
    explicit FullWindow(bool overlays) {
        chart::ChartState& s = chart::chart_state();
        long_stock(folder, s);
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

// Every timed redraw of the online row changes the newest bar's close (and
// its range with it), as a quote refresh does.
void change_last_bar(chart::ChartState& s, int n) {
    const int i = s.last_bar;
    const float c = s.disp_series(i - 1, chart::col::close) * (n % 2 ? 1.012f : 0.991f);
    s.disp_series(i, chart::col::close) = c;
    s.disp_series(i, chart::col::high) = std::max(s.disp_series(i, chart::col::open), c) + 0.1f;
    s.disp_series(i, chart::col::low) = std::min(s.disp_series(i, chart::col::open), c) - 0.1f;
    s.disp_series(i, chart::col::change) = c - s.disp_series(i - 1, chart::col::close);
}

void redraw_full(benchmark::State& state, bool overlays, bool last_bar_changes = false) {
    static FullWindow* win = nullptr;
    delete win;
    failures().clear();
    chart::set_paint_failure_sink([](const std::string& line) { failures().push_back(line); });
    win = new FullWindow(overlays);
    chart::ChartState& s = chart::chart_state();
    chart::redraw_all(win->w, s);
    if (overlays && !last_bar_changes) save_pictures(win->w, "");
    int n = 0;
    for (auto _ : state) {
        if (last_bar_changes) change_last_bar(s, ++n);
        chart::redraw_all(win->w, s);
    }
    if (overlays && !last_bar_changes) save_pictures(win->w, "_again");
    chart::set_paint_failure_sink(nullptr);
    if (!failures().empty()) {
        g_failed = true;
        state.SkipWithError(("reported: " + failures().front()).c_str());
    } else if (s.first_bar < 300 || s.end_bar != s.last_bar || s.end_bar - s.first_bar > 850) {
        g_failed = true;
        state.SkipWithError(("the view, bars " + std::to_string(s.first_bar) + " to " + std::to_string(s.end_bar) +
                             ", is not the newest bars well inside the series")
                                .c_str());
    }
}

void BM_RedrawFourPanes(benchmark::State& state) { redraw_full(state, false); }
BENCHMARK(BM_RedrawFourPanes)->Unit(benchmark::kMillisecond);

void BM_RedrawEverything(benchmark::State& state) { redraw_full(state, true); }
BENCHMARK(BM_RedrawEverything)->Unit(benchmark::kMillisecond);

void BM_RedrawEverythingLastBarChanged(benchmark::State& state) { redraw_full(state, true, true); }
BENCHMARK(BM_RedrawEverythingLastBarChanged)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const int status = run_offscreen_benchmarks(argc, argv);
    return g_failed ? 1 : status;
}
