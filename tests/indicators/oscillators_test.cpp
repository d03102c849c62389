// The oscillator kernels against plain loops written from their definitions
// (each window walked afresh, single precision at every store), over a few
// hundred random bars; and the cases that matter at their edges.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "indicators/indicator_table.h"
#include "indicators/kd.h"
#include "indicators/macd.h"
#include "indicators/rsi.h"
#include "indicators/sma.h"

namespace ind {
namespace {

float f32(double v) { return static_cast<float>(v); }

// Random walk bars, with a few flat stretches.
Bars random_bars(int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> step(0, 1.2);
    std::uniform_real_distribution<double> wick(0, 1.5);
    std::uniform_int_distribution<int> vol(0, 20000);
    Bars b;
    double c = 60;
    for (int i = 0; i < count; ++i) {
        const bool flat = (i / 20) % 7 == 3;
        const double o = c;
        if (!flat) c = std::max(1.0, c + step(rng));
        Bar x;
        x.date = 1100101 + i;
        x.open = f32(o);
        x.close = f32(c);
        x.high = flat ? x.close : f32(std::max(o, c) + wick(rng));
        x.low = flat ? x.close : f32(std::min(o, c) - wick(rng));
        if (flat) x.open = x.close;
        x.volume = static_cast<float>(vol(rng));
        b.append(x);
    }
    return b;
}

struct RefKd {
    std::vector<float> k, d, rsv;
};
RefKd ref_kd(const Bars& b, int first, int last, int n, int kw, int dw) {
    RefKd r;
    float k = 50, d = 50, rsv = 50;
    for (int a = first; a <= last; ++a) {
        float hh = 0, ll = 999999;
        for (int i = a - n + 1; i <= a; ++i) {
            if (b.high[i] > hh) hh = b.high[i];
            if (b.low[i] < ll) ll = b.low[i];
        }
        if (hh != ll) {
            rsv = f32((double(b.close[a]) - ll) / (double(hh) - ll) * 100);
            k = f32(((kw - 1) * double(k) + rsv) / kw);
            d = f32(((dw - 1) * double(d) + k) / dw);
        }
        r.k.push_back(k);
        r.d.push_back(d);
        r.rsv.push_back(rsv);
    }
    return r;
}

std::vector<float> ref_wr(const Bars& b, int first, int last, int n) {
    std::vector<float> out;
    float w = 50;
    for (int a = first; a <= last; ++a) {
        float hh = 0, ll = 999999;
        for (int i = a - n + 1; i <= a; ++i) {
            hh = std::max(hh, b.high[i]);
            ll = std::min(ll, b.low[i]);
        }
        if (hh != ll) w = f32((double(hh) - b.close[a]) / (double(hh) - ll) * 100);
        out.push_back(w);
    }
    return out;
}

std::vector<float> ref_rsi(const Bars& b, int first, int last, int n) {
    std::vector<float> out;
    float u = 0, dn = 0, r = 50;
    for (int j = first - n + 1; j <= first; ++j) {
        const float d = f32(double(b.close[j]) - b.close[j - 1]);
        if (d >= 0) u = f32(double(u) + d);
        else dn = f32(double(dn) + std::fabs(d));
    }
    u = f32(double(u) / n);
    dn = f32(double(dn) / n);
    for (int a = first; a <= last; ++a) {
        if (a > first) {
            const float d = f32(double(b.close[a]) - b.close[a - 1]);
            u = f32(((n - 1) * double(u) + (d >= 0 ? d : 0)) / n);
            dn = f32(((n - 1) * double(dn) + (d < 0 ? -double(d) : 0)) / n);
        }
        if (f32(double(u) + dn) != 0) r = f32(double(u) / (double(u) + dn) * 100);
        out.push_back(r);
    }
    return out;
}

float ref_mean(const std::vector<float>& v, int lo, int hi) {
    float s = 0;
    for (int i = lo; i <= hi; ++i) s = f32(double(s) + v[i]);
    return f32(double(s) / (hi - lo + 1));
}

TEST(Oscillators, EachSeriesMatchesItsDefinitionOverRandomBars) {
    const Bars b = random_bars(400, 7);
    const BarColumns cols = columns_of(b);
    for (const int n : {1, 5, 9, 14, 30}) {
        SCOPED_TRACE(n);
        const int first = 40, last = 399;
        const KdSeries k = kd(cols, first, last, {.n = n, .k_weight = 3, .d_weight = 4});
        const RefKd rk = ref_kd(b, first, last, n, 3, 4);
        ASSERT_EQ(k.first, first);
        EXPECT_EQ(k.k, rk.k);
        EXPECT_EQ(k.d, rk.d);
        EXPECT_EQ(k.rsv, rk.rsv);
        EXPECT_EQ(wr(cols, first, last, {.n = n}).wr, ref_wr(b, first, last, n));
        EXPECT_EQ(rsi(cols, first, last, {.n = n}).rsi, ref_rsi(b, first, last, n));
    }
    for (const auto [sg, fa, sl] : {std::array{9, 12, 26}, std::array{3, 5, 8}, std::array{4, 20, 10}}) {
        const int first = 30, last = 399;
        const MacdSeries m = macd(cols, first, last, {.signal = sg, .fast = fa, .slow = sl});
        float ef = ref_mean(b.close, first - fa + 1, first), el = ref_mean(b.close, first - sl + 1, first);
        std::vector<float> dif{f32(double(ef) - el)};
        for (int a = first + 1; a <= last; ++a) {
            ef = f32(((fa - 1) * double(ef) + 2 * double(b.close[a])) / (fa + 1));
            el = f32(((sl - 1) * double(el) + 2 * double(b.close[a])) / (sl + 1));
            dif.push_back(f32(double(ef) - el));
        }
        EXPECT_EQ(m.dif, dif);
        float sig = ref_mean(dif, 0, sg - 1);
        ASSERT_EQ(m.signal_from, sg - 1);
        EXPECT_EQ(m.macd[sg - 1], sig);
        for (std::size_t r = sg; r < dif.size(); ++r) {
            sig = f32(((sg - 1) * double(sig) + 2 * double(dif[r])) / (sg + 1));
            ASSERT_EQ(m.macd[r], sig) << r;
        }
    }
    // Volume averages: the mean of the n bars ending at each bar, 0 through
    // bar n (the chart's rule, bar 0 being no bar).
    for (const int n : {1, 5, 20}) {
        const std::vector<float> v = sma(b.volume, 1, 399, {.n = n, .lowest = 1, .zero_through = n});
        for (int a = 1; a <= 399; ++a) {
            if (a <= n) {
                ASSERT_EQ(v[a - 1], 0.0f);
                continue;
            }
            double sum = 0;
            for (int i = a - n + 1; i <= a; ++i) sum += b.volume[i];
            ASSERT_NEAR(v[a - 1], sum / n, 1e-6 * sum + 1e-3) << n << " bar " << a;
        }
    }
}

TEST(Oscillators, FlatWindowsCarryTheSeedsAndConstantClosesGiveTheMidValues) {
    Bars flat;
    for (int i = 0; i < 60; ++i) flat.append(Bar{.date = i, .open = 10, .high = 10, .low = 10, .close = 10});
    const BarColumns cols = columns_of(flat);
    const KdSeries k = kd(cols, 8, 59, {});
    EXPECT_TRUE(std::all_of(k.k.begin(), k.k.end(), [](float v) { return v == 50; }));
    EXPECT_TRUE(std::all_of(k.rsv.begin(), k.rsv.end(), [](float v) { return v == 50; }));
    EXPECT_EQ(wr(cols, 20, 59, {}).wr.back(), 50.0f);
    EXPECT_EQ(rsi(cols, 20, 59, {}).rsi.back(), 50.0f);
    const MacdSeries m = macd(cols, 30, 59, {});
    EXPECT_EQ(m.dif.back(), 0.0f);
    EXPECT_EQ(m.macd.back(), 0.0f);
}

TEST(Oscillators, ShortHistoryRaisesTheFirstBarOrGivesNothing) {
    const Bars b = random_bars(30, 3);
    const BarColumns cols = columns_of(b);
    EXPECT_EQ(kd(cols, 0, 29, {.n = 9}).first, 8);
    EXPECT_EQ(rsi(cols, 0, 29, {.n = 6}).first, 6);
    EXPECT_EQ(macd(cols, 0, 29, {.signal = 9, .fast = 12, .slow = 26}).first, 25);
    EXPECT_EQ(macd(cols, 0, 29, {.signal = 9, .fast = 12, .slow = 26}).signal_from, 5);  // 5 DIF values < 9
    EXPECT_EQ(kd(cols, 0, 29, {.n = 40}).size(), 0);
    EXPECT_EQ(kd(cols, 10, 29, {.n = 9, .k_weight = 0}).size(), 0);
    EXPECT_EQ(rsi(cols, 10, 29, {.n = 0}).size(), 0);
    EXPECT_EQ(kd(cols, 10, 500, {}).size(), 20);  // the end is lowered to the last bar
}

TEST(IndicatorTable, NamesDefaultsAndLinesCallTheKernels) {
    const Bars b = random_bars(200, 5);
    const BarColumns cols = columns_of(b);
    const IndicatorDef* def = find_indicator("kd");
    ASSERT_NE(def, nullptr);
    const std::vector<int> args{14};  // k_weight and d_weight take their defaults
    EXPECT_EQ(def->lookback(args), 13);
    const IndicatorLines v = def->compute(cols, 50, 199, args);
    ASSERT_EQ(v.lines.size(), 3u);
    EXPECT_EQ(v.lines[0], kd(cols, 50, 199, {.n = 14}).k);
    const IndicatorLines m = find_indicator("macd")->compute(cols, 50, 199, {});
    EXPECT_EQ(m.lines[1], macd(cols, 50, 199, {}).macd);
    EXPECT_EQ(find_indicator("nope"), nullptr);
    for (const IndicatorDef& d : indicator_table()) EXPECT_EQ(d.params.size(), d.defaults.size()) << d.name;
}

}  // namespace
}  // namespace ind
