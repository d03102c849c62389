// Each indicator kernel over one series of 10,000 single-precision bars (a
// random walk with two-decimal prices, flat bars and zero volumes mixed in),
// at the periods the charts use. Figure: items_per_second = bars per second,
// the number to set beside another library's kernels run over the same bars.
//
// To take the ratio against a C indicator library built on the side (never
// part of this project): copy series() below into a small program of its
// own (std::mt19937 with seed 42 and std::uniform_real_distribution give the
// same bars with the same standard library), call that library's functions
// over the float columns at the same periods (Bollinger 20, MFI 14, CCI 14,
// SMA 20, %R 14, KD 9/3/3, BIAS 6, SAR 0.02/0.2, RSI 6, MACD 12/26/9,
// DMI 10), and time each the same way in one process beside ours compiled
// with this tree's release flags (-O3 -DNDEBUG); ours / theirs in bars per
// second, the min and median of at least five rounds, run side by side.
// BIAS, which such a library lacks, goes against its simple moving average
// followed by the distance loop written out. On a shared machine pin the
// program to one core (taskset) and run it several times: the ratios of one
// process hold where the bars per second do not. The Bollinger and CCI
// figures are those of prices near enough together for their windows' sums
// in single precision (a walk of two-decimal prices); prices far apart within
// a block of windows take the double-precision sums.
//
// Each kernel has two rows: BM_<kernel> on the widest vector lanes this
// processor has, and BM_<kernel>/avx2 with the lanes forced to AVX2
// (ind::force_lanes; the lanes most desktop processors have), so that the
// AVX2 figure is seen on any machine that has them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "indicators/bars.h"
#include "indicators/bias.h"
#include "indicators/bollinger.h"
#include "indicators/cci.h"
#include "indicators/dmi.h"
#include "indicators/kd.h"
#include "indicators/macd.h"
#include "indicators/mfi.h"
#include "indicators/obv.h"
#include "indicators/rsi.h"
#include "indicators/sar.h"
#include "indicators/simd_lanes.h"
#include "indicators/sma.h"

namespace {

constexpr int kBars = 10000;

struct Series {
    std::vector<float> open, high, low, close, change, volume;
    ind::BarColumns cols() const { return {open, high, low, close, change, volume}; }
};

const Series& series() {
    static const Series s = [] {
        Series b;
        std::mt19937 rng(42);
        std::uniform_real_distribution<double> u(0, 1);
        double price = 100;
        const auto cent = [](double v) { return static_cast<float>(std::round(v * 100) / 100); };
        for (int i = 0; i < kBars; ++i) {
            const bool flat = u(rng) < 0.03;
            if (!flat) price = std::max(5.0, price * (1 + (u(rng) - 0.5) * 0.06));
            const float c = cent(price);
            const float h = flat ? c : cent(price * (1 + 0.02 * u(rng)));
            const float l = flat ? c : cent(price * (1 - 0.02 * u(rng)));
            b.change.push_back(b.close.empty() ? 0 : c - b.close.back());
            b.open.push_back(flat ? c : cent(l + (h - l) * u(rng)));
            b.high.push_back(h);
            b.low.push_back(l);
            b.close.push_back(c);
            b.volume.push_back(u(rng) < 0.02 ? 0.0f : static_cast<float>(std::floor(u(rng) * 50000)));
        }
        return b;
    }();
    return s;
}

template <class Run>
void kernel(benchmark::State& state, Run run) {
    const ind::BarColumns b = series().cols();
    for (auto _ : state) benchmark::DoNotOptimize(run(b));
    state.SetItemsProcessed(state.iterations() * kBars);
}

constexpr int kLast = kBars - 1;

void BM_Bollinger(benchmark::State& s) {
    kernel(s, [](const ind::BarColumns& b) { return ind::bollinger_fixed_divisor(b.close, 1, kLast, 20); });
}
void BM_Mfi(benchmark::State& s) {
    kernel(s, [](const ind::BarColumns& b) { return ind::mfi(b, 0, kLast, ind::MfiParams{}); });
}
void BM_Obv(benchmark::State& s) {
    kernel(s, [](const ind::BarColumns& b) { return ind::obv(b, 1, kLast, ind::ObvParams{1}); });
}
void BM_Cci(benchmark::State& s) {
    kernel(s, [](const ind::BarColumns& b) { return ind::cci(b, 0, kLast, ind::CciParams{14, 0}); });
}
void BM_Sma(benchmark::State& s) {
    ind::SmaParams p;
    p.n = 20;
    kernel(s, [p](const ind::BarColumns& b) { return ind::sma(b.close, 0, kLast, p); });
}
void BM_Wr(benchmark::State& s) {
    kernel(s, [](const ind::BarColumns& b) { return ind::wr(b, 0, kLast, ind::WrParams{}); });
}
void BM_Kd(benchmark::State& s) {
    kernel(s, [](const ind::BarColumns& b) { return ind::kd(b, 0, kLast, ind::KdParams{}); });
}
void BM_Bias(benchmark::State& s) {
    kernel(s, [](const ind::BarColumns& b) { return ind::bias(b, 0, kLast, ind::BiasParams{}); });
}
void BM_Sar(benchmark::State& s) {
    kernel(s, [](const ind::BarColumns& b) { return ind::sar(b, 0, kLast, ind::SarParams{}); });
}
void BM_Rsi(benchmark::State& s) {
    kernel(s, [](const ind::BarColumns& b) { return ind::rsi(b, 0, kLast, ind::RsiParams{}); });
}
void BM_Macd(benchmark::State& s) {
    kernel(s, [](const ind::BarColumns& b) { return ind::macd(b, 0, kLast, ind::MacdParams{}); });
}
void BM_Dmi(benchmark::State& s) {
    kernel(s, [](const ind::BarColumns& b) { return ind::dmi(b, 0, kLast, ind::DmiParams{}); });
}

// A kernel's row with the lanes forced to AVX2.
template <void (*Row)(benchmark::State&)>
void on_avx2(benchmark::State& s) {
    if (ind::widest_lanes() < ind::Lanes::avx2) {
        s.SkipWithError("this processor has no AVX2 lanes");
        for (auto _ : s) {}
        return;
    }
    ind::force_lanes(ind::Lanes::avx2);
    Row(s);
    ind::unforce_lanes();
}

}  // namespace

BENCHMARK(BM_Bollinger);
BENCHMARK(BM_Mfi);
BENCHMARK(BM_Obv);
BENCHMARK(BM_Cci);
BENCHMARK(BM_Sma);
BENCHMARK(BM_Wr);
BENCHMARK(BM_Kd);
BENCHMARK(BM_Bias);
BENCHMARK(BM_Sar);
BENCHMARK(BM_Rsi);
BENCHMARK(BM_Macd);
BENCHMARK(BM_Dmi);
BENCHMARK(on_avx2<BM_Bollinger>)->Name("BM_Bollinger/avx2");
BENCHMARK(on_avx2<BM_Mfi>)->Name("BM_Mfi/avx2");
BENCHMARK(on_avx2<BM_Obv>)->Name("BM_Obv/avx2");
BENCHMARK(on_avx2<BM_Cci>)->Name("BM_Cci/avx2");
BENCHMARK(on_avx2<BM_Sma>)->Name("BM_Sma/avx2");
BENCHMARK(on_avx2<BM_Wr>)->Name("BM_Wr/avx2");
BENCHMARK(on_avx2<BM_Kd>)->Name("BM_Kd/avx2");
BENCHMARK(on_avx2<BM_Bias>)->Name("BM_Bias/avx2");
BENCHMARK(on_avx2<BM_Sar>)->Name("BM_Sar/avx2");
BENCHMARK(on_avx2<BM_Rsi>)->Name("BM_Rsi/avx2");
BENCHMARK(on_avx2<BM_Macd>)->Name("BM_Macd/avx2");
BENCHMARK(on_avx2<BM_Dmi>)->Name("BM_Dmi/avx2");

BENCHMARK_MAIN();
