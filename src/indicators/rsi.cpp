#include "indicators/rsi.h"

#include <algorithm>
#include <bit>
#include <cstdint>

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
    // The averages run in a short chain: U (n - 1) / n and the bar's rise
    // over n added in double precision, the division by n taken as a product
    // with 1/n. Off the chain, the rule's dividend times 1/n lies within 2^-51
    // of its quotient; where the float of that product moved 2^-50 either
    // way is the chain's value, so is the float of the quotient, and where
    // not (a tie, a NaN) the step is taken by the rule.
    const double keep = n - 1, inv = 1.0 / n, scale = keep / n;
    const auto guess = [&](float a, float add) { return single_lanes(double(a) * scale + double(add) * inv); };
    // Zero where the product moved either way rounds to the guess g (and
    // is no NaN, whose bits depend on the order of the adds).
    const auto off = [&](float a, float add, float g) {
        const double q = (keep * double(a) + add) * inv;
        return (bits(single_lanes(q * (1 - 0x1p-50))) ^ bits(g)) | (bits(single_lanes(q * (1 + 0x1p-50))) ^ bits(g)) |
               static_cast<std::uint32_t>(q != q);
    };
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
        const float gu = guess(u, up), gd = guess(dn, down);
        if ((off(u, up, gu) | off(dn, down, gd)) != 0) [[unlikely]] {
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
