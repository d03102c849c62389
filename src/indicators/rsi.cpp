#include "indicators/rsi.h"

#include <algorithm>

#include "indicators/average_step.h"
#include "indicators/single.h"

namespace ind {

namespace {

inline std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

}  // namespace

int rsi_lookback(const RsiParams& p) { return p.n; }

RsiSeries rsi(const BarColumns& bars, int first, int last, const RsiParams& p) {
    RsiSeries out;
    out.first = std::max(first, rsi_lookback(p));
    last = std::min(last, bars.size() - 1);
    const int n = p.n;
    if (n < 1 || out.first > last) return out;
    const auto c = [&](int i) { return bars.close[static_cast<std::size_t>(i)]; };
    const auto change = [&](int i) { return single(double(c(i)) - c(i - 1)); };

    float u = 0, dn = 0;
    for (int j = out.first - n + 1; j <= out.first; ++j) {
        const float d = change(j);
        if (d >= 0) u = single(double(u) + d);
        else dn = single(double(dn) - d);
    }
    u = single(double(u) / n);
    dn = single(double(dn) / n);

    out.rsi.resize(static_cast<std::size_t>(last - out.first + 1));
    // The averages run in a short chain of guesses, each checked off the
    // chain; where a guess is not sure the step is taken by the rule.
    const AverageStep step(n);
    const float* cl = bars.close.data();
    const float* ch = bars.change.data();
    float* o = out.rsi.data();
    // A bar with U + D of 0 keeps the value before it.
    const auto put = [&](int b, float before) {
        const double sum = double(u) + dn;
        const float value = single_lanes(double(u) / sum * 100.0);
        return o[b - out.first] = single_lanes(sum) == 0 ? before : value;
    };
    float r = put(out.first, p.seed);
    for (int b = out.first + 1; b <= last; ++b) {
        // A rise adds to U, a fall to D; the other adds 0, as the rule leaves
        // it (neither average is ever -0).
        const float d = p.smooth_by_change ? ch[b] : single_lanes(double(cl[b]) - cl[b - 1]);
        const float up = d >= 0 ? d : 0.0f, down = d >= 0 ? 0.0f : -d;
        const float gu = step.guess(u, up), gd = step.guess(dn, down);
        if ((step.off(u, up, gu) | step.off(dn, down, gd)) != 0) [[unlikely]] {
            if (d >= 0) {
                u = single(((n - 1) * double(u) + d) / n);
                dn = single((n - 1) * double(dn) / n);
            } else {
                u = single((n - 1) * double(u) / n);
                dn = single((-double(d) + (n - 1) * double(dn)) / n);
            }
        } else {
            u = gu;
            dn = gd;
        }
        r = put(b, r);
    }
    return out;
}

int wrsi_lookback(const WrsiParams& p) { return p.by_close ? 1 : 0; }

RsiSeries wrsi(const BarColumns& bars, int first, int last, const WrsiParams& p) {
    RsiSeries out;
    out.first = std::max(first, wrsi_lookback(p));
    last = std::min(last, bars.size() - 1);
    const int n = p.n;
    if (n < 1 || out.first > last) return out;
    out.rsi.resize(static_cast<std::size_t>(last - out.first + 1));
    float u = p.start, dn = p.start, r = p.seed;
    for (int b = out.first; b <= last; ++b) {
        const auto i = static_cast<std::size_t>(b);
        const float g = p.by_close ? single(double(bars.close[i]) - bars.close[i - 1]) : bars.change[i];
        if (g >= 0) {
            u = single(((n - 1) * double(u) + g) / n);
            dn = single((n - 1) * double(dn) / n);
        } else {
            u = single((n - 1) * double(u) / n);
            dn = single((-double(g) + (n - 1) * double(dn)) / n);
        }
        if (dn != 0) r = single(100 - 100 / (1 + double(u) / dn));
        else if (u != 0) r = 100;
        out.rsi[static_cast<std::size_t>(b - out.first)] = r;
    }
    return out;
}

}  // namespace ind
