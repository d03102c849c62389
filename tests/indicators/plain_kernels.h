#pragma once
// Plain forms of the series kernels for the value tests: each rule one step
// at a time (every window walked afresh, every average divided), and random
// bars to run them over.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <span>
#include <vector>

#include "common/numbers.h"
#include "indicators/bars.h"
#include "indicators/dmi.h"
#include "indicators/kd.h"
#include "indicators/sar.h"
#include "indicators/simd_lanes.h"
#include "indicators/single.h"

namespace kernel_tests {

using ind::single;

// Every vector path up to the widest this processor has.
inline std::vector<ind::Lanes> lane_paths() {
    std::vector<ind::Lanes> out;
    for (const ind::Lanes l : {ind::Lanes::plain, ind::Lanes::avx2, ind::Lanes::avx512}) {
        if (l <= ind::widest_lanes()) out.push_back(l);
    }
    return out;
}

inline const char* path_name(ind::Lanes l) {
    return l == ind::Lanes::plain ? "plain" : l == ind::Lanes::avx2 ? "avx2" : "avx512";
}

// The kernels take `lanes` while this lives.
struct ForcedLanes {
    explicit ForcedLanes(ind::Lanes lanes) { ind::force_lanes(lanes); }
    ~ForcedLanes() { ind::unforce_lanes(); }
    ForcedLanes(const ForcedLanes&) = delete;
    ForcedLanes& operator=(const ForcedLanes&) = delete;
};

// Runs body() on every vector path, each forced in turn.
template <class Body>
void on_every_path(Body body) {
    for (const ind::Lanes path : lane_paths()) {
        const ForcedLanes forced(path);
        SCOPED_TRACE(path_name(path));
        body();
    }
}

// Random bars: prices on a walk with two decimals, flat stretches (equal
// highs and lows, unchanged closes) and zero volumes mixed in.
struct RandomBars {
    std::vector<float> open, high, low, close, change, volume;
    ind::BarColumns cols() const { return {open, high, low, close, change, volume}; }
};

inline RandomBars random_bars(unsigned seed, int count) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    RandomBars b;
    double price = 20 + 400 * u(rng);
    for (int i = 0; i < count; ++i) {
        const bool flat = u(rng) < 0.08;
        if (!flat) price = std::max(1.0, price * (1 + (u(rng) - 0.5) * 0.08));
        const auto cent = [](double v) { return static_cast<float>(std::round(v * 100) / 100); };
        const float c = cent(price);
        const float h = flat ? c : cent(price * (1 + 0.03 * u(rng)));
        const float l = flat ? c : cent(price * (1 - 0.03 * u(rng)));
        b.open.push_back(flat ? c : cent(l + (h - l) * u(rng)));
        b.high.push_back(h);
        b.low.push_back(l);
        b.close.push_back(c);
        b.change.push_back(0);
        b.volume.push_back(u(rng) < 0.05 ? 0.0f : static_cast<float>(std::floor(u(rng) * 90000)));
    }
    return b;
}

// Prices with every bit of the mantissa set at random, from `low` up to
// low * (1 + spread), drifting slowly (so that the windows' spreads vary):
// sums of squares and of deviations that need every bit of double precision,
// differences that are floats only while the prices lie close enough
// together. With `spike`, every 97th price (each place in a block of windows
// in turn, from one the seed picks) is low * spike or a little above: lone
// prices far above or below the rest.
inline std::vector<float> spread_closes(unsigned seed, int count, double low, double spread, double spike) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<float> v;
    double centre = 0.5;
    for (int i = 0; i < count; ++i) {
        centre = std::clamp(centre + (u(rng) - 0.5) * 0.2, 0.0, 1.0);
        const double x = std::clamp(centre + (u(rng) - 0.5) * 0.3, 0.0, 1.0);
        v.push_back(static_cast<float>(
            low * (spike != 0 && i % 97 == static_cast<int>(seed) ? spike + 0.1 * u(rng) : 1 + spread * x)));
    }
    return v;
}

// The prices' least value and spread and the period, for spread_closes():
// blocks whose prices and means lie near enough together for differences
// and sums to be exact in single and double precision, and blocks just
// beyond (prices more than twice the least power of two apart, squared sums
// past 2^53 steps of the grid), tiny and subnormal prices, prices that
// straddle a power of two; lone prices far above a window whose mean is
// still on the finer grid, or far below a mean on the coarser; NaN prices.
struct SpreadCase {
    double low, spread;
    int n;
    double spike = 0;
};
inline constexpr SpreadCase kSpreadCases[] = {
    {64, 0.99, 20},    {64, 1.5, 20},     {64, 3.5, 20},       {64, 6, 20},           {100, 0.3, 300},
    {100, 1.2, 200},   {60, 0.2, 64},     {0x1p-120, 3, 30},   {0x1p-140, 1, 10},     {0x1p-126, 0.5, 7},
    {3e37, 1.5, 20},   {1, 0.01, 1},      {1000, 0.05, 150},   {127.5, 0.02, 40},     {64, 0.5, 5, 4.2},
    {64, 0.5, 4, 3.9}, {64, 0.1, 3, 3.1}, {64, 0.5, 20, 3.05}, {220, 0.1, 5, 0.2915}, {64, 0.5, 5, NAN},
};
inline constexpr int kSpreadBars = 1400;

inline bool same_float(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
// The same float, or both NaN: which NaN an operation passes on (its sign)
// depends on the order the compiler gives the operands.
inline bool same_or_both_nan(float a, float b) { return same_float(a, b) || (std::isnan(a) && std::isnan(b)); }

// Every value the same float, bit for bit.
inline void expect_same_series(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        ASSERT_TRUE(same_float(got[i], want[i])) << "at " << i << ": " << got[i] << " vs " << want[i];
}

// Highest high and lowest low of the n bars ending at a, walked afresh; of
// equal values (a -0 and a +0) the newest.
inline float plain_extreme(std::span<const float> v, int a, int n, bool highest) {
    float x = v[static_cast<std::size_t>(a - n + 1)];
    for (int k = a - n + 2; k <= a; ++k) {
        const float y = v[static_cast<std::size_t>(k)];
        if (highest ? y >= x : y <= x) x = y;
    }
    return x;
}

struct PlainKd {
    std::vector<float> k, d, rsv;
};

inline PlainKd plain_kd(const ind::BarColumns& b, int first, int last, const ind::KdParams& p) {
    PlainKd out;
    float k = p.seed, d = p.seed, rsv = p.seed;
    for (int a = std::max(first, p.n - 1); a <= std::min(last, b.size() - 1); ++a) {
        const float hn = plain_extreme(b.high, a, p.n, true), ln = plain_extreme(b.low, a, p.n, false);
        if (hn != ln) {
            rsv = single((double(b.close[static_cast<std::size_t>(a)]) - ln) / (double(hn) - ln) * 100.0);
            k = single(((p.k_weight - 1) * double(k) + rsv) / p.k_weight);
            d = single(((p.d_weight - 1) * double(d) + k) / p.d_weight);
        }
        out.k.push_back(k);
        out.d.push_back(d);
        out.rsv.push_back(rsv);
    }
    return out;
}

// Williams %R window by window, the flat windows taking the last value (or
// the given one).
inline std::vector<float> plain_wr(const ind::BarColumns& b, int first, int last, const ind::WrParams& p) {
    std::vector<float> out;
    float w = p.seed;
    for (int a = std::max(first, p.n - 1); a <= std::min(last, b.size() - 1); ++a) {
        const float hn = plain_extreme(b.high, a, p.n, true), ln = plain_extreme(b.low, a, p.n, false);
        if (hn != ln) w = single((double(hn) - b.close[static_cast<std::size_t>(a)]) / (double(hn) - ln) * 100.0);
        else if (p.flat) w = *p.flat;
        out.push_back(w);
    }
    return out;
}

// ind::kd() against plain_kd(): K, D and RSV the same floats.
inline void expect_kd_as_plain(const ind::BarColumns& bars, int first, int last, const ind::KdParams& p) {
    const ind::KdSeries got = ind::kd(bars, first, last, p);
    const PlainKd want = plain_kd(bars, first, last, p);
    expect_same_series(got.k, want.k);
    expect_same_series(got.d, want.d);
    expect_same_series(got.rsv, want.rsv);
}

// Values whose sizes jump over many powers of two (and zeros and signs), so
// that the differences of the moving sums are no floats and the adds round.
inline std::vector<float> wild_values(unsigned seed, int count) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<float> v;
    for (int i = 0; i < count; ++i) {
        const double r = u(rng);
        v.push_back(r < 0.05 ? 0.0f
                             : static_cast<float>((r < 0.5 ? -1 : 1) * std::ldexp(u(rng), int(u(rng) * 60) - 30)));
    }
    return v;
}

// The directional movement index one division at a time, as the rule reads.
inline ind::DmiSeries plain_dmi(const ind::BarColumns& bars, int first, int last, const ind::DmiParams& p) {
    ind::DmiSeries out;
    const int n = p.n;
    first = std::max(first, 1);
    last = std::min(last, bars.size() - 1);
    const int seed_bars = p.seed_bars < 0 ? n - 1 : p.seed_bars;
    out.first = first + seed_bars - 1;
    if (n < 1 || out.first < first - 1 || out.first > last) return out;
    float sp = 0, sm = 0, st = 0;
    for (int b = first; b <= out.first; ++b) {
        const ind::DirectionalMove m = ind::directional_move(bars, b);
        sp = single(double(sp) + m.plus);
        sm = single(double(sm) + m.minus);
        st = single(double(st) + m.tr);
    }
    sp = single(double(sp) / n);
    sm = single(double(sm) / n);
    st = single(double(st) / n);
    float adx = p.adx_seed.value_or(0);
    for (int b = out.first; b <= last; ++b) {
        if (b > out.first) {
            const ind::DirectionalMove m = ind::directional_move(bars, b);
            sp = single(((n - 1) * double(sp) + m.plus) / n);
            sm = single(((n - 1) * double(sm) + m.minus) / n);
            st = single(((n - 1) * double(st) + m.tr) / n);
        }
        const float pdi = st == 0 ? 0.0f : single(double(sp) / st * 100);
        const float mdi = st == 0 ? 0.0f : single(double(sm) / st * 100);
        const double sum = double(pdi) + mdi;
        const float dx = sum == 0 ? 0.0f : single(std::fabs(double(pdi) - mdi) / sum * 100);
        adx = b == out.first && !p.adx_seed ? dx : single(((n - 1) * double(adx) + dx) / n);
        out.plus_di.push_back(pdi);
        out.minus_di.push_back(mdi);
        out.adx.push_back(adx);
        out.dx.push_back(dx);
    }
    return out;
}

// ind::dmi() against plain_dmi(): every row the same floats.
inline void expect_dmi_as_plain(const ind::BarColumns& bars, int first, int last, const ind::DmiParams& p) {
    const ind::DmiSeries got = ind::dmi(bars, first, last, p);
    const ind::DmiSeries want = plain_dmi(bars, first, last, p);
    ASSERT_EQ(got.first, want.first);
    expect_same_series(got.plus_di, want.plus_di);
    expect_same_series(got.minus_di, want.minus_di);
    expect_same_series(got.dx, want.dx);
    expect_same_series(got.adx, want.adx);
}

// The parabolic stops with each bar's stop read back from the series, as the
// rule reads.
inline std::vector<ind::SarStop> plain_sar(const ind::BarColumns& bars, int first, int last, const ind::SarParams& p) {
    std::vector<ind::SarStop> out;
    const int n = p.n;
    const int s = std::max(first, n - 1);
    last = std::min(last, bars.size() - 1);
    if (n < 1 || s > last) return out;
    const auto at = [](std::span<const float> col, int i) { return col[static_cast<std::size_t>(i)]; };
    const auto lowest = [&](int from, int to) {
        float v = INFINITY;
        for (int i = std::max(from, 0); i <= to; ++i) v = std::min(v, at(bars.low, i));
        return v;
    };
    const auto highest = [&](int from, int to) {
        float v = -INFINITY;
        for (int i = std::max(from, 0); i <= to; ++i) v = std::max(v, at(bars.high, i));
        return v;
    };
    out.resize(static_cast<std::size_t>(last - s + 2));
    const auto stop = [&](int b) -> ind::SarStop& { return out[static_cast<std::size_t>(b - s)]; };
    float af = p.step;
    bool long_run = single(double(at(bars.close, s + 1 - n)) - at(bars.close, s)) >= 0;
    float ep = 0;
    if (long_run) {
        const float l = lowest(s + 1 - n, s);
        ep = at(bars.high, s);
        stop(s) = {l, 0};
        stop(s + 1) = {single(l + double(af) * (ep - l)), 0};
    } else {
        const float h = highest(s + 1 - n, s);
        ep = at(bars.low, s);
        stop(s) = {0, h};
        stop(s + 1) = {0, single(h + double(af) * (ep - h))};
    }
    for (int b = s + 1; b <= last; ++b) {
        ind::SarStop& now = stop(b);
        bool reversed = false;
        if (long_run && at(bars.low, b) <= now.sell) {
            long_run = false;
            now.buy = highest(b - n + 1, b);
            ep = at(bars.low, b);
            reversed = true;
        } else if (!long_run && at(bars.high, b) >= now.buy) {
            long_run = true;
            now.sell = lowest(b - n + 1, b);
            ep = at(bars.high, b);
            reversed = true;
        }
        if (reversed) {
            af = p.step;
        } else if (long_run ? at(bars.high, b) > ep : at(bars.low, b) < ep) {
            ep = long_run ? at(bars.high, b) : at(bars.low, b);
            af = std::min(single(double(af) + p.step), p.max);
        }
        stop(b + 1) = long_run ? ind::SarStop{single(now.sell + double(ep - now.sell) * af), 0}
                               : ind::SarStop{0, single(now.buy - double(now.buy - ep) * af)};
    }
    return out;
}

// The running total from bar `lowest`: a bar with a range adds its term and
// rounds the sum to a whole number, halves to even.
inline std::vector<float> plain_obv(const ind::BarColumns& bars, int first, int last, int lowest) {
    std::vector<float> out;
    double total = 0;
    for (int b = lowest; b <= std::min(last, bars.size() - 1); ++b) {
        const auto i = static_cast<std::size_t>(b);
        const double h = bars.high[i], l = bars.low[i], c = bars.close[i];
        if (single(h - l) != 0) total = common::round_even(total + ((c - l) - (h - c)) / (h - l) * bars.volume[i]);
        if (b >= first) out.push_back(single(total));
    }
    return out;
}

}  // namespace kernel_tests
