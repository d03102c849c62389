// One full drawing of the main price pane with 850 visible daily bars:
// candlesticks with shadows, grid, date labels, and (second case) the trend
// highlights and the in/out-flow rules as well. Goal: under 16 ms.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <cstdlib>

#include "chart/chart_state.h"
#include "chart/render/main_chart.h"
#include "chart/shell/f_pan.h"
#include "ui/ui.h"

namespace {

constexpr int kBars = 850;

void fill_state(bool busy) {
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
    s.desk_setup[15] = "點線";
    s.desk_setup[16] = "8421504";
    s.desk_setup[21] = "255";
    s.desk_setup[24] = "65280";
    s.desk_setup[29] = "1";
    s.desk_setup[30] = "4210752";
    if (busy) {
        s.trd_on = -1;
        s.signal_on = -1;
        s.signal_mode = -1;
        s.inout_count = 850;
        for (int k = 0; k <= 850; ++k) s.inout_vals[static_cast<std::size_t>(k)] = static_cast<float>(std::sin(k * 0.3) * 100);
    }
}

void BM_MainChartDraw(benchmark::State& state) {
    static chart::f_pan* w = [] {
        auto* f = new chart::f_pan;
        f->P_main_m.move(1600, 331, 11150, 5000);
        f->P_mid.move(500, 5331, 14125, 200);
        return f;
    }();
    fill_state(state.range(0) != 0);
    double bw = chart::chart_state().bar_width;
    for (auto _ : state) {
        chart::draw_main_chart(*w, bw);
    }
    if (chart::chart_state().first_bar != 1) state.SkipWithError("not every bar is visible");
}
BENCHMARK(BM_MainChartDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
