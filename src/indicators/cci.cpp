#include "indicators/cci.h"

#include <algorithm>
#include <cmath>

#include "indicators/simd_lanes.h"
#include "indicators/single.h"
#include "indicators/window_grid.h"

namespace ind {

namespace {

// Windows worked side by side.
constexpr int kLanes = 64;

// The mean and mean deviation of `lanes` windows of n prices starting at t,
// side by side: each still adds its prices oldest first and rounds at every
// add, exactly as one window alone. On the block's grid (window_grid.h) the
// deviations |t - m| are floats and every sum of the rule's chain is exact in
// double precision (below n 2^(e+1) (1 + 2^-24)^n, far under 2^(e+30)): the
// rule's double sum rounded to float is the float sum.
template <int lanes>
[[gnu::always_inline]] inline void cci_windows(const float* t, int n, float* mean, float* md) {
    float sum[lanes] = {}, dev[lanes] = {}, m[lanes];
    for (int i = 0; i < n; ++i)
        for (int l = 0; l < lanes; ++l) sum[l] += t[i + l];
    for (int l = 0; l < lanes; ++l) m[l] = single_lanes(double(sum[l]) / n);
    WindowGrid g;
    if (lanes >= 16 && n <= (1 << 20) && window_grid<lanes>(t, n + lanes - 1, m, g) &&
        g.reach < std::ldexp(1.0, g.e + 1)) {
        for (int i = 0; i < n; ++i)
            for (int l = 0; l < lanes; ++l) dev[l] += std::fabs(t[i + l] - m[l]);
    } else {
        for (int i = 0; i < n; ++i)
            for (int l = 0; l < lanes; ++l) dev[l] = single_lanes(double(dev[l]) + std::fabs(double(t[i + l]) - m[l]));
    }
    for (int l = 0; l < lanes; ++l) {
        mean[l] = m[l];
        md[l] = single_lanes(double(dev[l]) / n);
    }
}

// CCI of `count` bars from bar `first` into out (the typical prices of every
// window in tp, the windows' means and mean deviations in mean and md).
[[gnu::always_inline]] inline void cci_body(const BarColumns& bars, int first, int n, float seed, std::size_t count,
                                            float* tp, float* mean, float* md, float* out) {
    const float* hi = bars.high.data() + (first - n + 1);
    const float* lo = bars.low.data() + (first - n + 1);
    const float* cl = bars.close.data() + (first - n + 1);
    const std::size_t prices = count + static_cast<std::size_t>(n) - 1;
    for (std::size_t i = 0; i < prices; ++i) tp[i] = single_lanes((double(hi[i]) + lo[i] + cl[i]) / 3);
    // kLanes windows side by side; the rest in one more block that ends at
    // the last window, over windows already worked out (the same values
    // again), where there are enough. The lane count is a constant of each
    // call: with a count known only at run time, GCC 12 at -O3 gave some
    // windows other values than one window alone.
    constexpr std::size_t lanes = kLanes;
    std::size_t w = 0;
    for (; w + lanes <= count; w += lanes) cci_windows<kLanes>(tp + w, n, mean + w, md + w);
    if (w < count && count >= lanes) {
        w = count - lanes;
        cci_windows<kLanes>(tp + w, n, mean + w, md + w);
    } else {
        for (; w < count; ++w) cci_windows<1>(tp + w, n, mean + w, md + w);
    }
    // Each window's value in place of its mean, several windows at a time
    // (single_lanes rounds as single does; a window without a deviation
    // gets a value that is not taken), then each window without a deviation
    // keeps the value before it.
    for (w = 0; w < count; ++w) mean[w] = single_lanes((double(tp[w + n - 1]) - mean[w]) / (double(md[w]) * 0.015));
    float value = seed;
    for (w = 0; w < count; ++w) {
        if (md[w] != 0) value = mean[w];
        out[w] = value;
    }
}

void cci_plain(const BarColumns& bars, int first, int n, float seed, std::size_t count, float* tp, float* mean,
               float* md, float* out) {
    cci_body(bars, first, n, seed, count, tp, mean, md, out);
}
#if IND_HAS_WIDE_LANES
IND_TARGET_AVX2 void cci_avx2(const BarColumns& bars, int first, int n, float seed, std::size_t count, float* tp,
                              float* mean, float* md, float* out) {
    cci_body(bars, first, n, seed, count, tp, mean, md, out);
}
IND_TARGET_AVX512 void cci_avx512(const BarColumns& bars, int first, int n, float seed, std::size_t count, float* tp,
                                  float* mean, float* md, float* out) {
    cci_body(bars, first, n, seed, count, tp, mean, md, out);
}
#endif

}  // namespace

int cci_lookback(const CciParams& p) { return p.n - 1; }

CciSeries cci(const BarColumns& bars, int first, int last, const CciParams& p) {
    CciSeries out;
    const int n = p.n;
    out.first = std::max(first, cci_lookback(p));
    last = std::min(last, bars.size() - 1);
    if (n < 1 || out.first > last) return out;
    out.cci.resize(static_cast<std::size_t>(last - out.first + 1));
    const std::size_t count = out.cci.size();
    // The typical prices of every window, oldest first, then the means and
    // the mean deviations.
    std::vector<float> work(3 * count + static_cast<std::size_t>(n) - 1);
    float* tp = work.data();
    float* mean = tp + count + n - 1;
    float* md = mean + count;
    switch (kernel_lanes()) {
#if IND_HAS_WIDE_LANES
    case Lanes::avx512: cci_avx512(bars, out.first, n, p.seed, count, tp, mean, md, out.cci.data()); break;
    case Lanes::avx2: cci_avx2(bars, out.first, n, p.seed, count, tp, mean, md, out.cci.data()); break;
#endif
    default: cci_plain(bars, out.first, n, p.seed, count, tp, mean, md, out.cci.data()); break;
    }
    return out;
}

}  // namespace ind
