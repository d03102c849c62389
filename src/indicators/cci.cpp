#include "indicators/cci.h"

#include <algorithm>
#include <cmath>

#include "indicators/single.h"

namespace ind {

namespace {

// The mean and mean deviation of `lanes` windows of n prices starting at t,
// side by side: each still adds its prices oldest first and rounds at every
// add, exactly as one window alone.
template <std::size_t lanes>
void cci_windows(const float* t, int n, float* mean, float* md) {
    float sum[lanes] = {}, dev[lanes] = {}, m[lanes] = {};
    for (int i = 0; i < n; ++i)
        for (std::size_t l = 0; l < lanes; ++l) sum[l] += t[i + l];
    for (std::size_t l = 0; l < lanes; ++l) m[l] = single_lanes(double(sum[l]) / n);
    for (int i = 0; i < n; ++i)
        for (std::size_t l = 0; l < lanes; ++l)
            dev[l] = single_lanes(double(dev[l]) + std::fabs(double(t[i + l]) - m[l]));
    for (std::size_t l = 0; l < lanes; ++l) {
        mean[l] = m[l];
        md[l] = single_lanes(double(dev[l]) / n);
    }
}

}  // namespace

int cci_lookback(const CciParams& p) { return p.n - 1; }

CciSeries cci(const BarColumns& bars, int first, int last, const CciParams& p) {
    CciSeries out;
    const int n = p.n;
    out.first = std::max(first, cci_lookback(p));
    last = std::min(last, bars.size() - 1);
    if (n < 1 || out.first > last) return out;
    // The typical prices of every window, oldest first.
    std::vector<float> tp(static_cast<std::size_t>(last - out.first + n));
    for (std::size_t i = 0; i < tp.size(); ++i) {
        const std::size_t b = static_cast<std::size_t>(out.first - n + 1) + i;
        tp[i] = single((double(bars.high[b]) + bars.low[b] + bars.close[b]) / 3);
    }
    out.cci.resize(static_cast<std::size_t>(last - out.first + 1));
    // The mean and mean deviation of each window, kLanes windows side by
    // side. The lane count is a constant of each call: with a count known
    // only at run time, GCC 12 at -O3 gave some windows other values than
    // one window alone (the optimised build's test run showed it).
    constexpr std::size_t kLanes = 8;
    const std::size_t count = out.cci.size();
    std::vector<float> mean(count), md(count);
    std::size_t w = 0;
    for (; w + kLanes <= count; w += kLanes) cci_windows<kLanes>(tp.data() + w, n, mean.data() + w, md.data() + w);
    for (; w < count; ++w) cci_windows<1>(tp.data() + w, n, mean.data() + w, md.data() + w);
    float value = p.seed;
    for (w = 0; w < count; ++w) {
        if (md[w] != 0) value = single((double(tp[w + n - 1]) - mean[w]) / (double(md[w]) * 0.015));
        out.cci[w] = value;
    }
    return out;
}

}  // namespace ind
