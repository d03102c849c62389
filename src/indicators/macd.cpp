#include "indicators/macd.h"

#include <algorithm>

#include "indicators/single.h"

namespace ind {

namespace {

// Mean of values lo..hi, summed in single precision.
float mean_single(std::span<const float> v, int lo, int hi) {
    float sum = 0;
    for (int i = lo; i <= hi; ++i) sum = single(double(sum) + v[static_cast<std::size_t>(i)]);
    return single(double(sum) / (hi - lo + 1));
}

}  // namespace

int macd_lookback(const MacdParams& p) { return std::max(p.fast, p.slow) - 1; }

MacdSeries macd(const BarColumns& bars, int first, int last, const MacdParams& p) {
    MacdSeries out;
    out.first = std::max(first, macd_lookback(p));
    last = std::min(last, bars.size() - 1);
    const int f = p.fast, sl = p.slow, sg = p.signal;
    if (f < 1 || sl < 1 || sg < 1 || out.first > last) return out;
    const auto count = static_cast<std::size_t>(last - out.first + 1);
    out.dif.resize(count);
    out.macd.assign(count, 0.0f);

    float fast = mean_single(bars.close, out.first - f + 1, out.first);
    float slow = mean_single(bars.close, out.first - sl + 1, out.first);
    out.dif[0] = single(double(fast) - slow);
    for (int b = out.first + 1; b <= last; ++b) {
        const double c = bars.close[static_cast<std::size_t>(b)];
        fast = single(((f - 1) * double(fast) + 2 * c) / (f + 1));
        slow = single(((sl - 1) * double(slow) + 2 * c) / (sl + 1));
        out.dif[static_cast<std::size_t>(b - out.first)] = single(double(fast) - slow);
    }

    out.signal_from = static_cast<int>(count);
    if (count < static_cast<std::size_t>(sg)) return out;
    out.signal_from = sg - 1;
    float m = mean_single(out.dif, 0, sg - 1);
    out.macd[static_cast<std::size_t>(sg - 1)] = m;
    for (std::size_t r = static_cast<std::size_t>(sg); r < count; ++r) {
        m = single(((sg - 1) * double(m) + 2 * double(out.dif[r])) / (sg + 1));
        out.macd[r] = m;
    }
    return out;
}

}  // namespace ind
