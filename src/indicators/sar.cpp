#include "indicators/sar.h"

#include <algorithm>
#include <limits>

#include "indicators/single.h"

namespace ind {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

float at(std::span<const float> col, int i) { return col[static_cast<std::size_t>(i)]; }

// The extremes start from infinity, so prices of any size take part.
float lowest(std::span<const float> low, int from, int to) {
    float v = kInf;
    for (int i = std::max(from, 0); i <= to; ++i) v = std::min(v, at(low, i));
    return v;
}

float highest(std::span<const float> high, int from, int to) {
    float v = -kInf;
    for (int i = std::max(from, 0); i <= to; ++i) v = std::max(v, at(high, i));
    return v;
}

}  // namespace

int sar_lookback(const SarParams& p) { return p.n - 1; }

SarSeries sar(const BarColumns& bars, int first, int last, const SarParams& p) {
    SarSeries out;
    out.first = std::max(first, sar_lookback(p));
    last = std::min(last, bars.size() - 1);
    if (p.n < 1 || out.first > last) return out;
    const int n = p.n;
    const int s = out.first;
    out.stops.resize(static_cast<std::size_t>(last - s + 2));
    const auto stop = [&](int b) -> SarStop& { return out.stops[static_cast<std::size_t>(b - s)]; };

    float af = p.step;
    bool long_run = single(double(at(bars.close, s + 1 - n)) - at(bars.close, s)) >= 0;
    float ep = 0;
    if (long_run) {
        const float l = lowest(bars.low, s + 1 - n, s);
        ep = at(bars.high, s);
        stop(s) = {l, 0};
        stop(s + 1) = {single(l + double(af) * (ep - l)), 0};
    } else {
        const float h = highest(bars.high, s + 1 - n, s);
        ep = at(bars.low, s);
        stop(s) = {0, h};
        stop(s + 1) = {0, single(h + double(af) * (ep - h))};
    }
    for (int b = s + 1; b <= last; ++b) {
        SarStop& now = stop(b);
        bool reversed = false;
        if (long_run && at(bars.low, b) <= now.sell) {
            long_run = false;
            now.buy = highest(bars.high, b - n + 1, b);
            ep = at(bars.low, b);
            reversed = true;
        } else if (!long_run && at(bars.high, b) >= now.buy) {
            long_run = true;
            now.sell = lowest(bars.low, b - n + 1, b);
            ep = at(bars.high, b);
            reversed = true;
        }
        if (reversed) {
            af = p.step;
        } else if (long_run ? at(bars.high, b) > ep : at(bars.low, b) < ep) {
            ep = long_run ? at(bars.high, b) : at(bars.low, b);
            af = std::min(single(double(af) + p.step), p.max);
        }
        stop(b + 1) = long_run ? SarStop{single(now.sell + double(ep - now.sell) * af), 0}
                               : SarStop{0, single(now.buy - double(now.buy - ep) * af)};
    }
    return out;
}

}  // namespace ind
