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
    // The stop in force on the bar held in a local (a store and a load
    // would stand in the chain from one bar's stop to the next).
    const float* hi = bars.high.data();
    const float* lo = bars.low.data();
    SarStop* stops = out.stops.data();  // stops[b - s] is bar b's
    SarStop next = stop(s + 1);
    for (int b = s + 1; b <= last; ++b) {
        SarStop now = next;
        bool reversed = false;
        if (long_run && lo[b] <= now.sell) {
            long_run = false;
            now.buy = highest(bars.high, b - n + 1, b);
            ep = lo[b];
            reversed = true;
        } else if (!long_run && hi[b] >= now.buy) {
            long_run = true;
            now.sell = lowest(bars.low, b - n + 1, b);
            ep = hi[b];
            reversed = true;
        }
        if (reversed) {
            af = p.step;
            stops[b - s] = now;
        } else if (long_run ? hi[b] > ep : lo[b] < ep) {
            ep = long_run ? hi[b] : lo[b];
            af = std::min(single(double(af) + p.step), p.max);
        }
        // single() without its test: a conversion past the largest float
        // gives the same infinity.
        next = long_run ? SarStop{single_lanes(now.sell + double(ep - now.sell) * af), 0}
                        : SarStop{0, single_lanes(now.buy - double(now.buy - ep) * af)};
        stops[b + 1 - s] = next;
    }
    return out;
}

}  // namespace ind
