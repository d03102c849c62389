#include "indicators/cci.h"

#include <algorithm>
#include <cmath>

#include "indicators/single.h"

namespace ind {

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
    float value = p.seed;
    for (std::size_t w = 0; w < out.cci.size(); ++w) {
        float sum = 0;
        for (std::size_t i = w; i < w + n; ++i) sum = single(double(sum) + tp[i]);
        const float mean = single(double(sum) / n);
        float dev = 0;
        for (std::size_t i = w; i < w + n; ++i) dev = single(double(dev) + std::fabs(double(tp[i]) - mean));
        const float md = single(double(dev) / n);
        if (md != 0) value = single((double(tp[w + n - 1]) - mean) / (double(md) * 0.015));
        out.cci[w] = value;
    }
    return out;
}

}  // namespace ind
