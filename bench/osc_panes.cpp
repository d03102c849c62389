// The indicator kernels and the sub-pane engines. BM_Series/<name>: one
// iteration computes one series (KD, W%R, RSI, MACD, volume average) over
// 10,000 bars; the figure is items_per_second = bars per second.
// BM_FourSubPanes: one iteration draws the KD, volume, MACD and RSI panes of
// the chart window with 850 bars visible, settings files read and series
// computed as at every repaint; goal well under 16 ms together with the main
// pane (bench/chart_main_draw.cpp).

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "four_sub_panes.h"
#include "offscreen_main.h"

#include "chart/chart_state.h"
#include "chart/osc/osc_panes.h"
#include "chart/osc/tec_pane.h"
#include "chart/shell/f_pan.h"
#include "indicators/kd.h"
#include "indicators/macd.h"
#include "indicators/rsi.h"
#include "indicators/sma.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"

namespace {

constexpr int kSeriesBars = 10000;

const ind::Bars& long_bars() {
    static const ind::Bars bars = [] {
        ind::Bars b;
        double c = 60;
        unsigned seed = 7;
        for (int i = 0; i < kSeriesBars; ++i) {
            seed = seed * 1103515245u + 12345u;
            const double o = c;
            c = std::max(5.0, c + ((seed >> 16) % 1000 / 1000.0 - 0.49));
            ind::Bar x;
            x.open = static_cast<float>(o);
            x.close = static_cast<float>(c);
            x.high = static_cast<float>(std::max(o, c) + (seed % 100) / 80.0);
            x.low = static_cast<float>(std::min(o, c) - (seed % 77) / 80.0);
            x.volume = static_cast<float>(1000 + seed % 5000);
            b.append(x);
        }
        return b;
    }();
    return bars;
}

template <class Fn>
void run_series(benchmark::State& state, Fn fn) {
    const ind::BarColumns cols = ind::columns_of(long_bars());
    for (auto _ : state) benchmark::DoNotOptimize(fn(cols));
    state.SetItemsProcessed(state.iterations() * kSeriesBars);
}

void BM_Series_Kd(benchmark::State& state) {
    run_series(state, [](const ind::BarColumns& c) { return ind::kd(c, 0, kSeriesBars - 1, {}); });
}
void BM_Series_Wr(benchmark::State& state) {
    run_series(state, [](const ind::BarColumns& c) { return ind::wr(c, 0, kSeriesBars - 1, {}); });
}
void BM_Series_Rsi(benchmark::State& state) {
    run_series(state, [](const ind::BarColumns& c) { return ind::rsi(c, 0, kSeriesBars - 1, {}); });
}
void BM_Series_Macd(benchmark::State& state) {
    run_series(state, [](const ind::BarColumns& c) { return ind::macd(c, 0, kSeriesBars - 1, {}); });
}
void BM_Series_VolumeAverage(benchmark::State& state) {
    run_series(state, [](const ind::BarColumns& c) { return ind::sma(c.volume, 0, kSeriesBars - 1, {.n = 20}); });
}
BENCHMARK(BM_Series_Kd);
BENCHMARK(BM_Series_Wr);
BENCHMARK(BM_Series_Rsi);
BENCHMARK(BM_Series_Macd);
BENCHMARK(BM_Series_VolumeAverage);

using Window = FourSubPaneWindow;

Window& window() {
    static auto* win = new Window;
    return *win;
}

void BM_FourSubPanes(benchmark::State& state) {
    Window& win = window();
    for (auto _ : state)
        for (int p = 1; p <= 4; ++p) chart::draw_tec_pane(win.w, chart::chart_state(), p);
    if (chart::chart_state().pane_tec[4] != 2) state.SkipWithError("the RSI pane did not draw");
}
BENCHMARK(BM_FourSubPanes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return run_offscreen_benchmarks(argc, argv); }
