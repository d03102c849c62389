#include "indicators/rsi_window_mean.h"

#include <algorithm>

#include "indicators/single.h"

namespace ind {

int rsi_window_mean_lookback(const RsiParams& p) { return p.window_by_change ? p.n - 1 : p.n; }

RsiSeries rsi_window_mean(const BarColumns& bars, int first, int last, const RsiParams& p) {
    RsiSeries out;
    out.first = std::max(first, rsi_window_mean_lookback(p));
    last = std::min(last, bars.size() - 1);
    if (p.n < 1 || out.first > last) return out;
    out.rsi.reserve(static_cast<std::size_t>(last - out.first + 1));
    float previous = p.seed;
    for (int b = out.first; b <= last; ++b) {
        float rise = 0, fall = 0;
        for (int k = b - p.n + 1; k <= b; ++k) {
            const auto i = static_cast<std::size_t>(k);
            const float change =
                p.window_by_change ? bars.change[i] : single(double(bars.close[i]) - bars.close[i - 1]);
            if (change >= 0) rise = single(double(rise) + change);
            else fall = single(double(fall) - change);
        }
        rise = single(double(rise) / p.n);
        fall = single(double(fall) / p.n);
        if (single(double(rise) + fall) != 0) previous = single(double(rise) / (double(rise) + fall) * 100);
        out.rsi.push_back(previous);
    }
    return out;
}

}  // namespace ind
