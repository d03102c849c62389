// The oscillator kernels against plain loops written from their definitions
// (each window walked afresh, single precision at every store), over a few
// hundred random bars; and the cases that matter at their edges.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "indicators/bias.h"
#include "indicators/cci.h"
#include "indicators/dmi.h"
#include "indicators/indicator_table.h"
#include "indicators/kd.h"
#include "indicators/macd.h"
#include "indicators/mtm.h"
#include "indicators/obv.h"
#include "indicators/psy.h"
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
        // The table's change: the close difference, but now and then not
        // (an ex-dividend day).
        x.change = b.empty() ? 0.0f : f32(double(x.close) - b.close.back() + (i % 17 == 5 ? 0.5 : 0.0));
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

RefKd ref_vk(const Bars& b, int first, int last, int n) {
    RefKd r;  // k: VK, d: VD, rsv: J
    float k = 50, d = 50;
    for (int a = first; a <= last; ++a) {
        float hv = 0, lv = 999999;
        for (int i = a - n + 1; i <= a; ++i) {
            if (b.volume[i] > hv) hv = b.volume[i];
            if (b.volume[i] < lv) lv = b.volume[i];
        }
        if (hv != lv) {
            const float rsv = f32((double(hv) - b.volume[a]) / (double(hv) - lv) * 100);
            k = f32((2 * double(k) + rsv) / 3);
            d = f32((2 * double(d) + k) / 3);
        }
        r.k.push_back(k);
        r.d.push_back(d);
        r.rsv.push_back(f32(3.0 * d - 2.0 * k));
    }
    return r;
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

std::vector<float> ref_wrsi(const Bars& b, int first, int last, int n) {
    std::vector<float> out;
    float u = 0.5f, dn = 0.5f, r = 50;
    for (int a = first; a <= last; ++a) {
        const float g = b.change[a];
        const float u2 = f32(((n - 1) * double(u) + (g >= 0 ? g : 0)) / n);
        const float d2 = f32(((n - 1) * double(dn) + (g < 0 ? std::fabs(double(g)) : 0)) / n);
        if (d2 != 0) r = f32(100 - 100 / (1 + double(u2) / d2));
        else if (u2 != 0) r = 100;
        out.push_back(r);
        u = u2;
        dn = d2;
    }
    return out;
}

std::vector<float> ref_bias(const Bars& b, int first, int last, int n) {
    std::vector<float> out;
    float sum = 0;
    for (int i = first - n + 1; i <= first; ++i) sum = f32(double(sum) + b.close[i]);
    for (int a = first; a <= last; ++a) {
        if (a > first) sum = f32(double(sum) + b.close[a] - b.close[a - n]);
        const float ma = f32(double(sum) / n);
        out.push_back(ma == 0 ? 0.0f : f32((double(b.close[a]) - ma) / ma * 100));
    }
    return out;
}

std::vector<float> ref_psy(const Bars& b, int first, int last, int n) {
    std::vector<float> out;
    for (int a = first; a <= last; ++a) {
        int up = 0;
        for (int i = a - n + 1; i <= a; ++i) up += b.change[i] > 0;
        out.push_back(f32(double(up) / n * 100));
    }
    return out;
}

// Typical prices in rows from the first window's first bar; each window's
// mean and mean deviation summed afresh.
std::vector<float> ref_cci(const Bars& b, int first, int last, int n) {
    std::vector<float> tp, out;
    for (int a = first - n + 1; a <= last; ++a) tp.push_back(f32((double(b.high[a]) + b.low[a] + b.close[a]) / 3));
    float prev = 0;
    for (int w = 0; w + n <= static_cast<int>(tp.size()); ++w) {
        float sum = 0, dev = 0;
        for (int i = w; i < w + n; ++i) sum = f32(double(sum) + tp[i]);
        const float mean = f32(double(sum) / n);
        for (int i = w; i < w + n; ++i) dev = f32(double(dev) + std::fabs(double(tp[i]) - mean));
        const float md = f32(double(dev) / n);
        if (md != 0) prev = f32((double(tp[w + n - 1]) - mean) / (double(md) * 0.015));
        out.push_back(prev);
    }
    return out;
}

// The total from bar `from`, rounded after every bar.
std::vector<float> ref_obv(const Bars& b, int from, int first, int last) {
    std::vector<float> out;
    double t = 0;
    for (int a = from; a <= last; ++a) {
        const double h = b.high[a], l = b.low[a], c = b.close[a];
        if (f32(h - l) != 0) t = std::nearbyint(t + ((c - l) - (h - c)) / (h - l) * b.volume[a]);
        if (a >= first) out.push_back(f32(t));
    }
    return out;
}

// The directional movement system as a work table: record k holds bar s + k
// - 2 (record 1 stays empty), row 1 the three sums of records 1..n over n,
// row r of record j = r + n - 1 the smoothed value.
struct RefDmi {
    std::vector<float> pdi, mdi, adx;
};
RefDmi ref_dmi(const Bars& b, int s, int e, int n) {
    std::vector<std::array<float, 3>> rec(1, {0, 0, 0});
    for (int x = s; x <= e; ++x) {
        float up = f32(double(b.high[x]) - b.high[x - 1]), down = f32(double(b.low[x - 1]) - b.low[x]);
        if (up < 0) up = 0;
        if (down < 0) down = 0;
        const float pdm = up < down ? 0 : up;
        const float mdm = down < pdm ? 0 : down;
        float tr = f32(double(b.high[x]) - b.low[x]);
        if (f32(std::fabs(double(b.high[x]) - b.close[x - 1])) > tr)
            tr = f32(std::fabs(double(b.high[x]) - b.close[x - 1]));
        if (f32(std::fabs(double(b.low[x]) - b.close[x - 1])) > tr)
            tr = f32(std::fabs(double(b.low[x]) - b.close[x - 1]));
        rec.push_back({pdm, mdm, tr});
    }
    std::vector<std::array<float, 3>> row(1, {0, 0, 0});
    for (int k = 0; k < 3; ++k) {
        for (int j = 0; j < n; ++j) row[0][k] = f32(double(row[0][k]) + rec[j][k]);
        row[0][k] = f32(double(row[0][k]) / n);
    }
    for (std::size_t j = n; j < rec.size(); ++j) {
        std::array<float, 3> r{};
        for (int k = 0; k < 3; ++k) r[k] = f32(((n - 1) * double(row.back()[k]) + rec[j][k]) / n);
        row.push_back(r);
    }
    RefDmi out;
    for (std::size_t r = 0; r < row.size(); ++r) {
        const float p = f32(double(row[r][0]) / row[r][2] * 100), m = f32(double(row[r][1]) / row[r][2] * 100);
        const float dx = f32(std::fabs(double(p) - m) / (double(p) + m) * 100);
        out.pdi.push_back(p);
        out.mdi.push_back(m);
        out.adx.push_back(r == 0 ? dx : f32(((n - 1) * double(out.adx.back()) + dx) / n));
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
        const VkSeries v = vk(cols, first, last, {.n = n});
        const RefKd rv = ref_vk(b, first, last, n);
        EXPECT_EQ(v.vk, rv.k);
        EXPECT_EQ(v.vd, rv.d);
        EXPECT_EQ(v.j, rv.rsv);
        EXPECT_EQ(rsi(cols, first, last, {.n = n}).rsi, ref_rsi(b, first, last, n));
        EXPECT_EQ(wrsi(cols, first, last, {.n = n}).rsi, ref_wrsi(b, first, last, n));
        EXPECT_EQ(bias(cols, first, last, {.n = n}).bias, ref_bias(b, first, last, n));
        EXPECT_EQ(psy(cols, first, last, {.n = n}).psy, ref_psy(b, first, last, n));
        EXPECT_EQ(cci(cols, first, last, {.n = n}).cci, ref_cci(b, first, last, n));
    }
    for (const int n : {2, 10, 14}) {
        SCOPED_TRACE(n);
        const DmiSeries d = dmi(cols, 30, 399, {.n = n});
        const RefDmi rd = ref_dmi(b, 30, 399, n);
        ASSERT_EQ(d.first, 30 + n - 2);
        EXPECT_EQ(d.plus_di, rd.pdi);
        EXPECT_EQ(d.minus_di, rd.mdi);
        EXPECT_EQ(d.adx, rd.adx);
    }
    for (const auto [n, m] : {std::array{1, 1}, std::array{10, 6}, std::array{12, 25}}) {
        const MtmSeries t = mtm(cols, 20, 399, {.n = n, .m = m});
        std::vector<float> want_mtm, want_ma;
        float sum = 0;
        for (int a = 20; a <= 399; ++a) {
            const int k = a - 20 + 1;
            want_mtm.push_back(f32(double(b.close[a]) - b.close[a - n]));
            if (k == m)
                for (int j = 0; j < m; ++j) sum = f32(double(sum) + want_mtm[j]);
            else if (k > m) sum = f32(double(sum) + want_mtm[k - 1] - want_mtm[k - 1 - m]);
            want_ma.push_back(k < m ? 0.0f : f32(double(sum) / m));
        }
        EXPECT_EQ(t.mtm, want_mtm) << n << " " << m;
        EXPECT_EQ(t.ma, want_ma) << n << " " << m;
    }
    const ObvSeries o = obv(cols, 100, 399, {.lowest = 1});
    ASSERT_EQ(o.first, 100);
    EXPECT_EQ(o.obv, ref_obv(b, 1, 100, 399));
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

TEST(Oscillators, WeightedRsiPsyBiasAndObvAtTheirEdges) {
    Bars b;
    const auto add = [&](float high, float low, float close, float change, float volume) {
        b.append(Bar{.high = high, .low = low, .close = close, .change = change, .volume = volume});
    };
    // Bars 0..9: six rising changes, two of 0, two falling.
    for (const float g : {1.0f, 0.0f, 2.0f, -1.0f, 1.0f, 0.0f, 3.0f, 1.0f, -2.0f, 1.0f}) add(11, 9, 10, g, 1);
    const BarColumns cols = columns_of(b);
    EXPECT_EQ(psy(cols, 9, 9, {.n = 10}).psy, std::vector<float>{60});
    EXPECT_EQ(psy(cols, 0, 9, {.n = 10}).first, 9);
    // The averages start from 0.5 each: an unchanged first bar gives 50, a
    // rise g gives 100 - 100 / (1 + ((n - 1) 0.5 + g) / ((n - 1) 0.5)).
    EXPECT_EQ(wrsi(cols, 1, 1, {.n = 6}).rsi, std::vector<float>{50});
    EXPECT_EQ(wrsi(cols, 0, 0, {.n = 6}).rsi[0], f32(100 - 100 / (1 + double(f32(3.5 / 6)) / f32(2.5 / 6))));
    // A period of 1 drives D to 0 on a rise (100) and U and D to 0 on an
    // unchanged bar (the value stays).
    EXPECT_EQ(wrsi(cols, 0, 2, {.n = 1}).rsi, (std::vector<float>{100, 100, 100}));
    EXPECT_EQ(wrsi(cols, 3, 5, {.n = 1}).rsi, (std::vector<float>{0, 100, 100}));

    // A close 10 % above its average gives 10; an average of 0 gives 0.
    Bars c;
    for (const float close : {0.0f, 0.0f, 100.0f, 100.0f, 90.0f, 110.0f}) c.append(Bar{.close = close});
    const BiasSeries bs = bias(columns_of(c), 0, 5, {.n = 2});
    EXPECT_EQ(bs.first, 1);
    EXPECT_EQ(bs.bias, (std::vector<float>{0, 100, 0, f32((90.0 - 95.0) / 95.0 * 100), 10}));
    EXPECT_EQ(bias(columns_of(c), 0, 1, {.n = 2}).bias, std::vector<float>{0});

    // OBV: the close at the high adds the volume, at the low takes it off, at
    // the middle adds nothing; the total rounds halves to even (0 + 0.5
    // stays 0, 1 + 0.5 becomes 2); a bar with high = low leaves it.
    Bars o;
    o.append(Bar{.high = 10, .low = 8, .close = 10, .volume = 7});   // +7
    o.append(Bar{.high = 10, .low = 8, .close = 8, .volume = 7});    // -7 -> 0
    o.append(Bar{.high = 10, .low = 8, .close = 9, .volume = 50});   // 0
    o.append(Bar{.high = 12, .low = 8, .close = 11, .volume = 1});   // +0.5 -> 0
    o.append(Bar{.high = 10, .low = 8, .close = 10, .volume = 1});   // 1
    o.append(Bar{.high = 12, .low = 8, .close = 11, .volume = 1});   // 1.5 -> 2
    o.append(Bar{.high = 9, .low = 9, .close = 9, .volume = 1000});  // flat: 2
    EXPECT_EQ(obv(columns_of(o), 0, 6, {}).obv, (std::vector<float>{7, 0, 0, 0, 1, 2, 2}));
    EXPECT_EQ(obv(columns_of(o), 4, 6, {}).obv, (std::vector<float>{1, 2, 2}));  // the history still counts
}

TEST(Oscillators, DirectionalMovesFollowTheRuleTable) {
    // Bar 0 is the previous bar: high 10, low 8, close 9.
    struct Case {
        float high, low;
        DirectionalMove want;
    };
    const Case cases[] = {
        {12, 9, {2, 0, 3}},        // up 2, down 0
        {11, 7, {1, 1, 4}},        // up = down: both kept
        {10.5f, 6, {0, 2, 4.5f}},  // up smaller than down: +DM 0
        {10, 8, {0, 0, 2}},        // inside: no movement
        {13, 12, {3, 0, 4}},       // gap up: TR from the previous close
        {6, 5, {0, 3, 4}},         // gap down
    };
    for (const Case& c : cases) {
        Bars b;
        b.append(Bar{.high = 10, .low = 8, .close = 9});
        b.append(Bar{.high = c.high, .low = c.low, .close = c.low});
        const DirectionalMove m = directional_move(columns_of(b), 1);
        EXPECT_EQ(m.plus, c.want.plus) << c.high << " " << c.low;
        EXPECT_EQ(m.minus, c.want.minus) << c.high << " " << c.low;
        EXPECT_EQ(m.tr, c.want.tr) << c.high << " " << c.low;
    }
    // Flat bars: a smoothed TR of 0 gives DI 0 and DX 0, not a division by zero.
    Bars flat;
    for (int i = 0; i < 30; ++i) flat.append(Bar{.high = 10, .low = 10, .close = 10});
    const DmiSeries d = dmi(columns_of(flat), 1, 29, {.n = 5});
    EXPECT_EQ(d.size(), 29 - 4 + 1);
    EXPECT_TRUE(std::all_of(d.adx.begin(), d.adx.end(), [](float v) { return v == 0; }));
    EXPECT_EQ(dmi(columns_of(flat), 1, 29, {.n = 0}).size(), 0);
    EXPECT_EQ(dmi(columns_of(flat), 20, 29, {.n = 12}).size(), 0);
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
    EXPECT_EQ(wrsi(cols, 10, 29, {.n = 0}).size(), 0);
    EXPECT_EQ(psy(cols, 0, 29, {.n = 31}).size(), 0);
    EXPECT_EQ(bias(cols, 0, 29, {.n = 0}).size(), 0);
    EXPECT_EQ(bias(cols, 0, 29, {.n = 5}).first, 4);
    EXPECT_EQ(mtm(cols, 0, 29, {.n = 5, .m = 3}).first, 5);
    EXPECT_EQ(mtm(cols, 0, 29, {.n = 5, .m = 0}).size(), 0);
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
    EXPECT_EQ(find_indicator("psy")->compute(cols, 50, 199, std::vector<int>{10}).lines[0],
              psy(cols, 50, 199, {.n = 10}).psy);
    EXPECT_EQ(find_indicator("obv")->compute(cols, 50, 199, {}).lines[0], obv(cols, 50, 199, {}).obv);
    for (const IndicatorDef& d : indicator_table()) EXPECT_EQ(d.params.size(), d.defaults.size()) << d.name;
}

}  // namespace
}  // namespace ind
