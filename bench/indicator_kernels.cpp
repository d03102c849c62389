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
// The kernels return their rows in fresh vectors. With the allocator's
// default settings, which rows run before a kernel decide whether its
// vectors land at the top of the heap, are handed back to the system at each
// free and come back as fresh pages at the next call: DMI's four vectors
// then ran at half their speed after some rows and not after others. The
// bench's process keeps what it frees (main(), below), so that each row is
// its kernel's and the same whichever rows run before it; another library's
// kernels writing into the caller's arrays meet no such pages either.
//
// Each kernel has two rows: BM_<kernel> on the widest vector lanes this
// processor has, and BM_<kernel>/avx2 with the lanes forced to AVX2
// (ind::force_lanes; the lanes most desktop processors have), so that the
// AVX2 figure is seen on any machine that has them.
//
// BM_SarTicks, BM_RsiTicks and BM_ObvTicks (and their /avx2 rows) take a
// shorter series of prices on the exchange's ticks (tick_series()), each
// beside its BM_Textbook<kernel>Ticks row. Ranges of a few ticks with whole
// volumes give OBV bars whose term is a whole number and a half (14 of the
// 2,500; lower prices on finer ticks give more), which the wide ranges of
// series() almost never do (1 of 10,000). BM_ObvTickHalves (and its /avx2
// row) takes 10,000 such days from a low price beside
// BM_TextbookObvTickHalves; both rows count the halves of their bars as the
// rule takes the term, in double (the `halves` counter: 324 after the first
// bar). With the prices taken as the decimals they stand for, 461 of these
// bars have a term of a whole number and a half; in 137 of them the ratio
// (c - l - (h - c)) / (h - l) is no binary fraction (a range of 3 or 7 ticks,
// say), so the term in double misses the half by its rounding and the total
// rounds to the nearer whole number whatever its parity: no tie to the rule.
// The rule meets a tie at the same 324 bars, the totals before them added.
//
// Where no other library is at hand, the BM_Textbook<kernel> rows (SMA 20,
// RSI 6, SAR 0.02/0.2, ADX 10, OBV) give a yardstick in the same process: each
// formula's plain scalar form, written out here. A kernel's figure over its
// yardstick's, taken before and after a change, moves a ratio measured
// against another library by the same factor. The OBV yardstick writes into
// an array kept from call to call, as a C library's kernel writes into its
// caller's, and has that kernel's shape: a branch on a rise and one on a
// fall, and no add at a flat close, so that on the walks of ticks, whose
// flat closes are many, its one chain of adds is shorter than the bars. Run
// in one process beside the C library's OBV loop over the same bars (built
// on the side, -O2 and -O3 alike), it came as fast: 6.4-6.7 us against
// 6.4-7.3 us over the halves walk, 1.7 us against 1.7-1.9 us over the ticks
// of tick_series(). The same loop adding the select of +v, -v or 0 at every
// bar was some 10 % slower over the halves walk. The branches cost little
// where the processor learns the turns of the bars, which repeat from call
// to call.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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
#include "indicators/tick_walk.h"  // tests/indicators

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

// Days on the exchange's ticks (tick_walk.h), the volumes drawn apart from
// the prices.
Series walk_on_ticks(int bars, double start) {
    std::mt19937 prices(7), lots(11);
    return tick_walk<Series>(bars, start, prices, lots);
}

// Ten years of days from 130.00: the bars a chart holds, for the Ticks rows.
constexpr int kTickBars = 2500;

const Series& tick_series() {
    static const Series s = walk_on_ticks(kTickBars, 13000);
    return s;
}

// Forty years of days from 5.00, mostly on the ticks of 0.01 and 0.05, whose
// narrow ranges give 324 bars of OBV's term a whole number and a half after
// the first bar, for the TickHalves rows.
const Series& tick_halves_series() {
    static const Series s = walk_on_ticks(kBars, 500);
    return s;
}

// The bars after the first whose OBV term, as the rule takes it (in double),
// is a whole number and a half.
int obv_halves(const Series& b) {
    int halves = 0;
    for (std::size_t i = 1; i < b.close.size(); ++i) {
        const double h = b.high[i], l = b.low[i], c = b.close[i];
        if (static_cast<float>(h - l) == 0) continue;
        const double x = ((c - l) - (h - c)) / (h - l) * b.volume[i];
        halves += x - std::floor(x) == 0.5;
    }
    return halves;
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
void BM_SarTicks(benchmark::State& s) {
    const ind::BarColumns b = tick_series().cols();
    for (auto _ : s) benchmark::DoNotOptimize(ind::sar(b, 0, kTickBars - 1, ind::SarParams{}));
    s.SetItemsProcessed(s.iterations() * kTickBars);
}
void BM_RsiTicks(benchmark::State& s) {
    const ind::BarColumns b = tick_series().cols();
    for (auto _ : s) benchmark::DoNotOptimize(ind::rsi(b, 0, kTickBars - 1, ind::RsiParams{}));
    s.SetItemsProcessed(s.iterations() * kTickBars);
}
void BM_ObvTicks(benchmark::State& s) {
    const ind::BarColumns b = tick_series().cols();
    for (auto _ : s) benchmark::DoNotOptimize(ind::obv(b, 1, kTickBars - 1, ind::ObvParams{1}));
    s.SetItemsProcessed(s.iterations() * kTickBars);
}
void BM_ObvTickHalves(benchmark::State& s) {
    const ind::BarColumns b = tick_halves_series().cols();
    for (auto _ : s) benchmark::DoNotOptimize(ind::obv(b, 1, kLast, ind::ObvParams{1}));
    s.SetItemsProcessed(s.iterations() * kBars);
    s.counters["halves"] = obv_halves(tick_halves_series());
}
void BM_Macd(benchmark::State& s) {
    kernel(s, [](const ind::BarColumns& b) { return ind::macd(b, 0, kLast, ind::MacdParams{}); });
}
void BM_Dmi(benchmark::State& s) {
    kernel(s, [](const ind::BarColumns& b) { return ind::dmi(b, 0, kLast, ind::DmiParams{}); });
}

// A same-machine yardstick: the plain scalar form of a few formulas as a
// textbook states them (float bars in, doubles worked and stored), compiled
// with the same flags. Not a library's code and no value of ours: the rows
// only give the kernels' figures a fixed neighbour in the same process, so
// that a ratio against it holds where bars per second drift with the load.
namespace textbook {

std::vector<double> sma(const std::vector<float>& c, int n) {
    std::vector<double> out(c.size());
    double sum = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        sum += c[i];
        if (i >= static_cast<std::size_t>(n)) sum -= c[i - n];
        if (i + 1 >= static_cast<std::size_t>(n)) out[i] = sum / n;
    }
    return out;
}

// Wilder: the first averages are the means of the first n gains and losses,
// each later one (previous x (n - 1) + current) / n; RSI = 100 gain / (gain +
// loss).
std::vector<double> rsi(const std::vector<float>& c, int n) {
    std::vector<double> out(c.size());
    double gain = 0, loss = 0;
    for (int i = 1; i <= n; ++i) {
        const double d = double(c[i]) - c[i - 1];
        if (d > 0) gain += d;
        else loss -= d;
    }
    gain /= n;
    loss /= n;
    for (std::size_t i = n; i < c.size(); ++i) {
        if (i > static_cast<std::size_t>(n)) {
            const double d = double(c[i]) - c[i - 1];
            gain = (gain * (n - 1) + (d > 0 ? d : 0)) / n;
            loss = (loss * (n - 1) + (d < 0 ? -d : 0)) / n;
        }
        out[i] = gain + loss == 0 ? 0 : 100 * gain / (gain + loss);
    }
    return out;
}

// Wilder's parabolic stop: SAR + AF (EP - SAR), kept off the two bars
// before; a bar through the stop reverses the run at the extreme point.
std::vector<double> sar(const std::vector<float>& high, const std::vector<float>& low, double step, double max) {
    std::vector<double> out(high.size());
    bool rising = high[1] - high[0] >= low[0] - low[1];
    double stop = rising ? low[0] : high[0], ep = rising ? high[1] : low[1], af = step;
    for (std::size_t i = 1; i < high.size(); ++i) {
        stop += af * (ep - stop);
        if (rising) {
            stop = std::min({stop, double(low[i - 1]), double(low[i > 1 ? i - 2 : 0])});
            if (low[i] < stop) {
                rising = false, stop = ep, ep = low[i], af = step;
            } else if (high[i] > ep) {
                ep = high[i], af = std::min(af + step, max);
            }
        } else {
            stop = std::max({stop, double(high[i - 1]), double(high[i > 1 ? i - 2 : 0])});
            if (high[i] > stop) {
                rising = true, stop = ep, ep = high[i], af = step;
            } else if (low[i] < ep) {
                ep = low[i], af = std::min(af + step, max);
            }
        }
        out[i] = stop;
    }
    return out;
}

// Wilder's ADX: the sums of TR, +DM and -DM over n bars, each later one the
// sum - sum / n + the bar's; DX = 100 |+DI - -DI| / (+DI + -DI); ADX the mean
// of the first n DX, then (previous x (n - 1) + DX) / n.
std::vector<double> adx(const std::vector<float>& high, const std::vector<float>& low, const std::vector<float>& close,
                        int n) {
    std::vector<double> out(high.size());
    double tr = 0, plus = 0, minus = 0, adx = 0;
    for (std::size_t i = 1; i < high.size(); ++i) {
        const double up = double(high[i]) - high[i - 1], down = double(low[i - 1]) - low[i];
        const double p = up > down && up > 0 ? up : 0, m = down > up && down > 0 ? down : 0;
        const double t = std::max({double(high[i]) - low[i], std::fabs(double(high[i]) - close[i - 1]),
                                   std::fabs(double(low[i]) - close[i - 1])});
        const auto k = static_cast<int>(i);
        if (k <= n) {
            tr += t, plus += p, minus += m;
            if (k < n) continue;
        } else {
            tr = tr - tr / n + t;
            plus = plus - plus / n + p;
            minus = minus - minus / n + m;
        }
        const double pdi = tr == 0 ? 0 : 100 * plus / tr, mdi = tr == 0 ? 0 : 100 * minus / tr;
        const double dx = pdi + mdi == 0 ? 0 : 100 * std::fabs(pdi - mdi) / (pdi + mdi);
        if (k < 2 * n) adx += dx / n;
        else adx = (adx * (n - 1) + dx) / n;
        out[i] = adx;
    }
    return out;
}

// Volume added on a close above the one before, taken away on a close
// below it, into the caller's array as a C library writes its output (no
// allocation, no zeroing): the loop the compiler makes of a C library's
// OBV, the add chain with a select (two branches on the closes).
void obv(const std::vector<float>& close, const std::vector<float>& volume, std::vector<double>& out) {
    const std::size_t n = close.size();
    const float* c = close.data();
    const float* v = volume.data();
    double* o = out.data();
    double total = 0;
    o[0] = 0;
    for (std::size_t i = 1; i < n; ++i) {
        // A flat close adds nothing, so the chain of adds skips it.
        if (c[i] > c[i - 1]) total += v[i];
        else if (c[i] < c[i - 1]) total -= v[i];
        o[i] = total;
    }
}

}  // namespace textbook

template <class Run>
void yardstick(benchmark::State& state, Run run) {
    const Series& b = series();
    for (auto _ : state) benchmark::DoNotOptimize(run(b));
    state.SetItemsProcessed(state.iterations() * kBars);
}

void BM_TextbookSma(benchmark::State& s) {
    yardstick(s, [](const Series& b) { return textbook::sma(b.close, 20); });
}
void BM_TextbookRsi(benchmark::State& s) {
    yardstick(s, [](const Series& b) { return textbook::rsi(b.close, 6); });
}
void BM_TextbookSar(benchmark::State& s) {
    yardstick(s, [](const Series& b) { return textbook::sar(b.high, b.low, 0.02, 0.2); });
}
void BM_TextbookSarTicks(benchmark::State& s) {
    const Series& b = tick_series();
    for (auto _ : s) benchmark::DoNotOptimize(textbook::sar(b.high, b.low, 0.02, 0.2));
    s.SetItemsProcessed(s.iterations() * kTickBars);
}
void BM_TextbookRsiTicks(benchmark::State& s) {
    const Series& b = tick_series();
    for (auto _ : s) benchmark::DoNotOptimize(textbook::rsi(b.close, 6));
    s.SetItemsProcessed(s.iterations() * kTickBars);
}
// The OBV yardstick over `b`, its output array kept from call to call.
void textbook_obv_rows(benchmark::State& state, const Series& b) {
    std::vector<double> out(b.close.size());
    for (auto _ : state) {
        textbook::obv(b.close, b.volume, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(b.close.size()));
}
void BM_TextbookObv(benchmark::State& s) { textbook_obv_rows(s, series()); }
void BM_TextbookObvTicks(benchmark::State& s) { textbook_obv_rows(s, tick_series()); }
void BM_TextbookObvTickHalves(benchmark::State& s) {
    textbook_obv_rows(s, tick_halves_series());
    s.counters["halves"] = obv_halves(tick_halves_series());
}
void BM_TextbookAdx(benchmark::State& s) {
    yardstick(s, [](const Series& b) { return textbook::adx(b.high, b.low, b.close, 10); });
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
BENCHMARK(BM_SarTicks);
BENCHMARK(BM_RsiTicks);
BENCHMARK(BM_ObvTicks);
BENCHMARK(BM_ObvTickHalves);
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
BENCHMARK(on_avx2<BM_SarTicks>)->Name("BM_SarTicks/avx2");
BENCHMARK(on_avx2<BM_RsiTicks>)->Name("BM_RsiTicks/avx2");
BENCHMARK(on_avx2<BM_ObvTicks>)->Name("BM_ObvTicks/avx2");
BENCHMARK(on_avx2<BM_ObvTickHalves>)->Name("BM_ObvTickHalves/avx2");
BENCHMARK(on_avx2<BM_Macd>)->Name("BM_Macd/avx2");
BENCHMARK(on_avx2<BM_Dmi>)->Name("BM_Dmi/avx2");
BENCHMARK(BM_TextbookSma);
BENCHMARK(BM_TextbookRsi);
BENCHMARK(BM_TextbookSar);
BENCHMARK(BM_TextbookSarTicks);
BENCHMARK(BM_TextbookRsiTicks);
BENCHMARK(BM_TextbookObv);
BENCHMARK(BM_TextbookObvTicks);
BENCHMARK(BM_TextbookObvTickHalves);
BENCHMARK(BM_TextbookAdx);

int main(int argc, char** argv) {
    // Freed memory stays with the process: no row pays for another row's
    // pages given back (fixed thresholds, so they do not move as the rows
    // allocate).
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
