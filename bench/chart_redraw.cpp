// The chart window's repaint sequences over a data folder holding the pane
// background files: redraw_all (the main row's left panel, the strip, the
// main pane with 850 daily bars, the four sub-panes' left panels and middle
// panes, each taking its background picture, read once and kept while its
// file stays the same) and paint_all (sixteen painters, fifteen pictures),
// with empty sub-panes and no overlay.
//
// The rows of a user's changes redraw the KD, volume, MACD and RSI panes in
// the four sub-panes with every main-pane overlay that works from the bars
// alone on (moving averages, Bollinger channel and boxes, volume-price and
// average-price divergences, the bali marks, the week trend, the strategy 3,
// 4 and 7 overlays and the traffic light), each timed redraw after one
// change as the user makes it:
//   BM_Scroll       the view one bar back and forth (keypad 2 and 1 held);
//   BM_Zoom         one zoom step in and out (keypad + and - held);
//   BM_SwitchStock  the load of the next of six stocks and its drawings, as
//                   the change-stock command has them after its entry, the
//                   user stepping through a list of stocks (back to the
//                   first after the last);
//   BM_Resize       the frame a few pixels taller and back: the pane tops,
//                   the panes placed, their backgrounds built, the panes
//                   painted;
//   BM_Quote        the newest bar's close differs from the drawing before,
//                   as the online refresh has it;
//   BM_Toggle       the traffic light's mode switched (F12), each press at a
//                   view just drawn in the other mode (before_toggle).
// Each comes in two views: /wide shows the newest 699 bars of a 1,250-bar
// stock whose day table is in user.fan, so that the view starts some 550
// bars in, well past every overlay's look-back, and within what every engine
// draws (the volume pane draws up to 830 bars, the Bollinger channel 846
// points, the average-price divergence 830 bars from its work start 72 bars
// before the view); /opening the newest bars at the zoom a chart opens with.
// Goal (the goal_ms counter): under 4.5 ms in the wide view, under 2 ms in
// the opening one, on a quiet machine; the quote's wide row under 5 ms; the
// stock switch's wide row under 4 ms (median) on a core beside other work.
// BM_Expose draws the unchanged chart again, as a window shown again does
// (what the window kept from the drawing before may serve; no goal);
// BM_RedrawFourPanes the same unchanged panes with no overlay.
//
// A failure any painter or overlay reports fails its benchmark (and the
// program's exit status), and so does a pane or an overlay that leaves no
// pixel: before the timed redraws every sub-pane must show its lines' red and
// green, and switching any one overlay off must change the main pane.
//
// With TOVEK_BENCH_PICTURES set to a folder, every row of the overlays saves
// the main pane and the four sub-panes as PNG files there after its first
// drawing (Scroll_wide_main.png, Scroll_wide_sub1.png ...) and again after
// the timed ones (Scroll_wide_main_again.png ...), so that two builds'
// pictures can be compared pixel for pixel. TOVEK_BENCH_LANES=avx2 runs the kernels on AVX2 lanes.

#include <benchmark/benchmark.h>

#include <QImage>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "chart_bars.h"
#include "four_sub_panes.h"
#include "offscreen_main.h"
#include "support/overlay_settings.h"

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/render/pane_paint.h"
#include "chart/render/panes.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/pane_layout.h"
#include "chart/shell/stock_loader.h"
#include "chart/trend/stock_rows.h"
#include "chart/trend/week_arrows.h"
#include "common/dates.h"
#include "common/stock_list.h"
#include "data/db/databases.h"
#include "data/db/schema.h"
#include "indicators/simd_lanes.h"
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

// The stocks the switch row steps through, the first shown at the start:
// each swings around the walk at its own phase, at its own price level.
struct LongStock {
    const char* code;
    const char* name;
    double phase;  // of the swing around the walk
    double level;  // the prices' factor
};
constexpr LongStock kStocks[] = {{"2330", "台積電", 0, 1},     {"2317", "鴻海", 2.5, 1},
                                 {"2454", "聯發科", 1.2, 1.6}, {"2412", "中華電", 3.7, 0.7},
                                 {"1301", "台塑", 5.1, 1.25},  {"2882", "國泰金", 0.6, 0.85}};
constexpr int kStockCount = static_cast<int>(std::size(kStocks));

// The reported failures of the benchmark that runs.
std::vector<std::string>& failures() {
    static std::vector<std::string> lines;
    return lines;
}
bool g_failed = false;

// The stocks of kLongBars bars on weekdays from 2011 on, as their day tables
// in user.fan, the first in the chart with the view at the newest bar. The
// bars swing around the walk of chart_bars.h (some 44 bars a cycle), so that
// no bar's range spans the 50 bars before it, which strategy 4 would not
// take.
void long_stock(test_support::DataFolder& folder, chart::ChartState& s, float bar_width) {
    auto walk = std::make_unique<chart::ChartState>();
    fill_chart_bars(*walk, kLongBars);
    const std::vector<std::string> keys = test_support::weekday_keys({2011, 1, 3}, kLongBars);
    db::create_databases(folder.data());
    auto bars = std::make_unique<chart::ChartState>();
    for (const LongStock& stock : kStocks) {
        chart::ChartState& b = &stock == &kStocks[0] ? s : *bars;
        folder.add_stock(stock.code, stock.name);
        std::vector<test_support::day_bar> rows;
        for (int i = 1; i <= kLongBars; ++i) {
            walk->disp_series(i, chart::col::date) =
                static_cast<float>(*common::date_number_from_key(keys[static_cast<std::size_t>(i - 1)]));
            for (int c = chart::col::date; c <= chart::col::volume; ++c) b.disp_series(i, c) = walk->disp_series(i, c);
            const auto swing = static_cast<float>(5 * std::sin(i / 7.0 + stock.phase));
            for (int c : {chart::col::open, chart::col::high, chart::col::low, chart::col::close})
                b.disp_series(i, c) = static_cast<float>((b.disp_series(i, c) + swing) * stock.level);
            b.disp_series(i, chart::col::change) =
                static_cast<float>(b.disp_series(i, chart::col::change) * stock.level);
            const auto v = [&](int c) { return static_cast<double>(b.disp_series(i, c)); };
            rows.push_back({keys[static_cast<std::size_t>(i - 1)], v(chart::col::open), v(chart::col::high),
                            v(chart::col::low), v(chart::col::close), v(chart::col::volume), v(chart::col::change)});
        }
        folder.add_day_bars(stock.code, rows);
    }
    auto user = db::open_db(db::Database::user);
    s.stock_rows = chart::read_stock_rows(user, kStocks[0].code);  // as the stock's load reads them
    s.day_count = s.last_bar = s.end_bar = kLongBars;
    s.bar_width = bar_width;
    s.period_mode = 1;
    s.cur_stk = std::string(kStocks[0].code) + "  " + kStocks[0].name;
    s.last_bar_date = keys.back();
    // The weekly trend's bars, as the stock's load builds them.
    chart::StockLoad load = chart::load_stock({s.cur_stk, 1, false, {}, true});
    s.trend_week_bars.swap(load.trend_week_bars);
    s.trend_week_count = load.trend_week_count;
    s.trend_week_key = chart::week_bars_key(kStocks[0].code, s.last_bar_date);
}

struct FullWindow : FourSubPaneWindow {
    FullWindow(bool overlays, float bar_width) {
        chart::ChartState& s = chart::chart_state();
        long_stock(folder, s, bar_width);
        s.frame_color = 0x808000;
        for (int item : {2, 6, 17, 19, 31, 33}) s.desk_setup[static_cast<std::size_t>(item)] = "1";
        for (int item : {3, 7, 18, 20, 32, 34}) s.desk_setup[static_cast<std::size_t>(item)] = "0";
        if (overlays) overlays_on(folder, s);
        chart::paint_all(w, chart::chart_state());
        chart::build_window_backgrounds(w, chart::chart_state());
    }
};

void save_pictures(const chart::f_pan& w, const std::string& row, const std::string& suffix) {
    const char* dir = std::getenv("TOVEK_BENCH_PICTURES");
    if (dir == nullptr) return;
    const std::string d(dir);
    const auto save = [&](const ui::Canvas& c, const char* name) {
        c.backing_image().save(QString::fromStdString(d + "/" + row + "_" + name + suffix + ".png"));
    };
    save(w.P_main_m, "main");
    save(w.P_d1_m, "sub1");
    save(w.P_d2_m, "sub2");
    save(w.P_d3_m, "sub3");
    save(w.P_d4_m, "sub4");
}

// Zoom factors: 699 bars fit (every engine draws them all), and the zoom a
// chart opens with.
constexpr float kWideView = 0.14f;
constexpr float kOpeningView = 1.25f;

bool has_colour(const QImage& image, QRgb rgb) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (rgb & 0xffffff)) return true;
    return false;
}

// What the chart was asked for and does not show: a sub-pane without the red
// and the green of its lines, an overlay whose switching off leaves the main
// pane as it was.
std::string missing_drawing(chart::f_pan& w, chart::ChartState& s) {
    const ui::Canvas* subs[] = {&w.P_d1_m, &w.P_d2_m, &w.P_d3_m, &w.P_d4_m};
    for (int p = 0; p < 4; ++p) {
        const QImage& image = subs[p]->backing_image();
        if (!has_colour(image, qRgb(255, 0, 0)) || !has_colour(image, qRgb(0, 255, 0)))
            return "sub-pane " + std::to_string(p + 1) + " shows no lines";
    }
    using Flag = int chart::ChartState::*;
    const auto main_without = [&](std::initializer_list<Flag> off) {
        std::vector<int> was;
        for (Flag f : off) was.push_back(std::exchange(s.*f, 0));
        chart::redraw_all(w, s);
        auto k = was.begin();
        for (Flag f : off) s.*f = *k++;
        return w.P_main_m.backing_image().copy();
    };
    const QImage all = main_without({});
    struct Overlay {
        const char* name;
        Flag flag;
    };
    const Overlay overlays[] = {
        {"moving averages", &chart::ChartState::ma_on}, {"Bollinger channel", &chart::ChartState::bol_on},
        {"bali marks", &chart::ChartState::bali_on},    {"average-price divergence", &chart::ChartState::cci_bali_on},
        {"week trend", &chart::ChartState::trd_on},     {"strategy 3", &chart::ChartState::pan3_on},
        {"strategy 4", &chart::ChartState::pan4_on},    {"strategy 7", &chart::ChartState::pan7_on},
        {"traffic light", &chart::ChartState::light_on}};
    std::string missing;
    for (const Overlay& o : overlays)
        if (main_without({o.flag}) == all) {
            missing = std::string("the ") + o.name + " overlay leaves no pixel";
            break;
        }
    // The average-price divergence and strategy 3 run the volume-price
    // divergence with them, and it draws its marks only while the traffic
    // light is off: it is seen without those three.
    const Flag cci = &chart::ChartState::cci_bali_on, pan3 = &chart::ChartState::pan3_on,
               light = &chart::ChartState::light_on;
    if (missing.empty() &&
        main_without({cci, pan3, light}) == main_without({cci, pan3, light, &chart::ChartState::qty_prc_on}))
        missing = "the volume-price divergence overlay leaves no pixel";
    chart::redraw_all(w, s);
    return missing;
}

// A change a user makes and the drawing that follows it, the n-th of the
// timed ones (an even count of them leaves the chart as it was).
using Change = void (*)(chart::f_pan& w, chart::ChartState& s, int n);

// An unchanged chart drawn again.
void expose(chart::f_pan& w, chart::ChartState& s, int) { chart::redraw_all(w, s); }

// Keypad 2 and 1: the view ends one bar earlier at every other redraw.
void scroll(chart::f_pan& w, chart::ChartState& s, int n) {
    s.end_bar = s.last_bar - (n % 2);
    s.recalc_flag = -1;
    chart::redraw_all(w, s);
}

// Keypad + and -: one zoom step in at every other redraw, out at the others.
void zoom(chart::f_pan& w, chart::ChartState& s, int n) {
    static float base = 0;
    if (n == 1) base = s.bar_width;
    s.bar_width = n % 2 ? base * 1.25f : base;
    const int margin = static_cast<int>(std::floor(50.0 / s.bar_width));
    if (margin < s.right_blank) s.right_blank = margin;
    s.recalc_flag = -1;
    chart::redraw_all(w, s);
}

// The change-stock command after its entry: the next stock of the list.
void switch_stock(chart::f_pan& w, chart::ChartState&, int n) {
    const LongStock& stock = kStocks[n % kStockCount];
    common::stock_list().stk_list[0] = std::string(stock.code) + "  " + stock.name;
    w.C_chgstk_Click();
}

// The frame's resize, as the main window tells the chart: the panes' area a
// few pixels taller at every other redraw.
void resize(chart::f_pan& w, chart::ChartState& s, int n) {
    app::shell().pan_area_h = static_cast<std::int16_t>(n % 2 ? 8150 : 8000);
    w.compute_pane_tops();
    s.cross_x = -80;
    s.cross_y.fill(-80);
    chart::place_panes(w, s);
    for (const std::string& p : chart::build_window_backgrounds(w, s)) failures().push_back(p);
    chart::paint_all(w, s);
}

// The online refresh: the newest bar's close (and its range with it) differs
// from the drawing before.
void quote(chart::f_pan& w, chart::ChartState& s, int n) {
    const int i = s.last_bar;
    const float c = s.disp_series(i - 1, chart::col::close) * (n % 2 ? 1.012f : 0.991f);
    s.disp_series(i, chart::col::close) = c;
    s.disp_series(i, chart::col::high) = std::max(s.disp_series(i, chart::col::open), c) + 0.1f;
    s.disp_series(i, chart::col::low) = std::min(s.disp_series(i, chart::col::open), c) - 0.1f;
    s.disp_series(i, chart::col::change) = c - s.disp_series(i - 1, chart::col::close);
    chart::redraw_all(w, s);
}

// F12: the traffic light's mode.
void toggle_light(chart::f_pan& w, chart::ChartState& s, int) {
    s.light_mode = s.light_mode == -1 ? 0 : -1;
    chart::redraw_all(w, s);
}

// The timed redraws, apart from the set-up's: callgrind counts them alone
// with --toggle-collect='*timed_redraw*'. A redraw ends with every pane's
// pixels read, as the screen reads them: a canvas paints its drawing calls
// when its image is read.
void read_panes(chart::f_pan& w) {
    for (const ui::Canvas* c : {&w.P_top,  &w.P_main_l, &w.P_main_r, &w.P_mid,    &w.P_d1_l,   &w.P_d1_m,  &w.P_d1_r,
                                &w.P_d2_l, &w.P_d2_m,   &w.P_d2_r,   &w.P_d3_l,   &w.P_d3_m,   &w.P_d3_r,  &w.P_d4_l,
                                &w.P_d4_m, &w.P_d4_r,   &w.P_comp_l, &w.P_comp_m, &w.P_comp_r, &w.P_main_m})
        benchmark::DoNotOptimize(c->backing_image().constBits());
}

// Before each F12 press, untimed: the view a bar further back (up to seven,
// then the newest again) drawn and shown in the mode before the press, as a
// user looks at a chart and then presses F12. Each press so comes at a view
// the window has not drawn in the mode pressed: what the window keeps of
// its last drawings (the light's run, the average-price passes) cannot serve
// it, as it cannot at a user's first press at a view. A press straight back
// would be served by them; the row does not time that repeat.
void before_toggle(chart::f_pan& w, chart::ChartState& s, int n) {
    s.end_bar = s.last_bar - n % 8;
    s.recalc_flag = -1;
    chart::redraw_all(w, s);
    read_panes(w);
}

[[gnu::noinline]] void timed_redraw(chart::f_pan& w, chart::ChartState& s, Change change, int n) {
    change(w, s, n);
    read_panes(w);
}

void redraw_full(benchmark::State& state, bool overlays, float bar_width, Change change, const std::string& row,
                 double goal_ms, Change before = nullptr) {
    static FullWindow* win = nullptr;
    delete win;
    failures().clear();
    chart::set_paint_failure_sink([](const std::string& line) { failures().push_back(line); });
    win = new FullWindow(overlays, bar_width);
    // A user's settings files were written long before: the chart reads a
    // file again at every drawing until it has gone unchanged a few seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    chart::ChartState& s = chart::chart_state();
    chart::redraw_all(win->w, s);
    if (overlays) save_pictures(win->w, row, "");
    const std::string missing = overlays ? missing_drawing(win->w, s) : std::string();
    // The drawing before the timed ones, on the screen.
    read_panes(win->w);
    const int shown = s.end_bar - s.first_bar + 1;
    int n = 0;
    for (auto _ : state) {
        if (before != nullptr) {
            state.PauseTiming();
            before(win->w, s, n + 1);
            state.ResumeTiming();
        }
        timed_redraw(win->w, s, change, ++n);
    }
    // Back to the chart of the start: the changes come in pairs, the switch
    // in a round of the stocks.
    const int round = change == switch_stock ? kStockCount : 2;
    while (n % round) change(win->w, s, ++n);
    if (before != nullptr) {
        s.end_bar = s.last_bar;
        s.recalc_flag = -1;
        chart::redraw_all(win->w, s);
    }
    // The background files the redraws handed over, written by now.
    for (std::string& p : chart::background_writes(true).failures) failures().push_back(std::move(p));
    if (overlays) save_pictures(win->w, row, "_again");
    chart::set_paint_failure_sink(nullptr);
    state.counters["bars"] = shown;
    if (goal_ms > 0) state.counters["goal_ms"] = goal_ms;
    if (!failures().empty()) {
        g_failed = true;
        state.SkipWithError(("reported: " + failures().front()).c_str());
    } else if (!missing.empty()) {
        g_failed = true;
        state.SkipWithError(missing.c_str());
    } else if (s.first_bar < 300 || s.end_bar != s.last_bar) {
        g_failed = true;
        state.SkipWithError(("the view, bars " + std::to_string(s.first_bar) + " to " + std::to_string(s.end_bar) +
                             ", is not the newest bars well inside the series")
                                .c_str());
    }
}

void BM_RedrawFourPanes(benchmark::State& state) { redraw_full(state, false, kWideView, expose, "FourPanes", 0); }
BENCHMARK(BM_RedrawFourPanes)->Unit(benchmark::kMillisecond);

// A row of every overlay on after one change, in the wide and the opening
// view, with the goals of the two (none: 0).
// TOVEK_BENCH_ITERATIONS fixes the number of timed redraws of each row (as
// for a run under callgrind, which then counts the same redraws each time).
void change_rows(const char* name, Change change, double wide_goal_ms, double opening_goal_ms,
                 Change before = nullptr) {
    const std::string row(name);
    const char* iterations = std::getenv("TOVEK_BENCH_ITERATIONS");
    const auto fixed = [&](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond);
        if (iterations != nullptr) b->Iterations(std::max(2, std::atoi(iterations)));
    };
    fixed(benchmark::RegisterBenchmark((row + "/wide").c_str(), [=](benchmark::State& state) {
        redraw_full(state, true, kWideView, change, row.substr(3) + "_wide", wide_goal_ms, before);
    }));
    fixed(benchmark::RegisterBenchmark((row + "/opening").c_str(), [=](benchmark::State& state) {
        redraw_full(state, true, kOpeningView, change, row.substr(3) + "_opening", opening_goal_ms, before);
    }));
}

const bool registered = [] {
    change_rows("BM_Expose", expose, 0, 0);
    change_rows("BM_Scroll", scroll, 4.5, 2);
    change_rows("BM_Zoom", zoom, 4.5, 2);
    change_rows("BM_SwitchStock", switch_stock, 4, 2);
    change_rows("BM_Resize", resize, 4.5, 2);
    change_rows("BM_Quote", quote, 5, 2);
    change_rows("BM_Toggle", toggle_light, 4.5, 2, before_toggle);
    return true;
}();

}  // namespace

int main(int argc, char** argv) {
    // TOVEK_BENCH_LANES=avx2 runs the indicator kernels on the lanes most
    // desktop processors have, as on a processor without AVX-512.
    if (const char* lanes = std::getenv("TOVEK_BENCH_LANES"); lanes != nullptr && std::string(lanes) == "avx2")
        ind::force_lanes(ind::Lanes::avx2);
    const int status = run_offscreen_benchmarks(argc, argv);
    return g_failed ? 1 : status;
}
