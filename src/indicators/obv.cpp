#include "indicators/obv.h"

#include <algorithm>

#include "indicators/single.h"

namespace ind {

int obv_lookback(const ObvParams&) { return 0; }

ObvSeries obv(const BarColumns& bars, int first, int last, const ObvParams& p) {
    ObvSeries out;
    out.first = std::max(first, p.lowest);
    last = std::min(last, bars.size() - 1);
    if (out.first > last) return out;
    double total = 0;
    const auto step = [&](int b) {
        const auto i = static_cast<std::size_t>(b);
        const double h = bars.high[i], l = bars.low[i], c = bars.close[i];
        if (single(h - l) != 0) total = whole_even(total + ((c - l) - (h - c)) / (h - l) * bars.volume[i]);
    };
    for (int b = p.lowest; b < out.first; ++b) step(b);
    out.obv.resize(static_cast<std::size_t>(last - out.first + 1));
    for (int b = out.first; b <= last; ++b) {
        step(b);
        out.obv[static_cast<std::size_t>(b - out.first)] = single(total);
    }
    return out;
}

}  // namespace ind
