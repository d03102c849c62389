#include "indicators/sar.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "indicators/fused_path.h"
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

// The stop of the next bar: S + (EP - S) x AF with EP - S (to_ep) a float
// and the rest in double precision, rounded to float once. Fused: the
// multiply and add rounded once, which shortens the chain from one stop to
// the next; it differs from the double sum's value only where the sum lands
// next to a tie between two floats, so each fused stop is checked against
// the rule's and the rule's taken where they differ.
template <bool kFused>
[[gnu::always_inline]] inline float next_stop(float stop, float to_ep, float af) {
    const float rule = single_lanes(stop + double(to_ep) * af);
    if constexpr (kFused) {
        const float fused = __builtin_fmaf(to_ep, af, stop);
        if (std::bit_cast<std::uint32_t>(fused) != std::bit_cast<std::uint32_t>(rule)) [[unlikely]]
            return rule;
        return fused;
    } else {
        return rule;
    }
}

template <bool kFused>
[[gnu::always_inline]] inline void run_stops(const BarColumns& bars, int s, int last, const SarParams& p,
                                             std::vector<SarStop>& stops) {
    const int n = p.n;
    const float* hi = bars.high.data();
    const float* lo = bars.low.data();
    // stops[b - s] is bar b's, each added in turn (the storage reserved, not
    // cleared first)
    float af = p.step;
    bool long_run = single(double(at(bars.close, s + 1 - n)) - at(bars.close, s)) >= 0;
    float ep = 0;
    if (long_run) {
        const float l = lowest(bars.low, s + 1 - n, s);
        ep = at(bars.high, s);
        stops.push_back({l, 0});
        stops.push_back({single(l + double(af) * (ep - l)), 0});
    } else {
        const float h = highest(bars.high, s + 1 - n, s);
        ep = at(bars.low, s);
        stops.push_back({0, h});
        stops.push_back({0, single(h + double(af) * (ep - h))});
    }
    // A loop for each kind of run: the stop in force held in a local (a
    // store and a load would stand in the chain from one bar's stop to the
    // next). single() without its test: a conversion past the largest float
    // gives the same infinity. A short run's stop: S - (S - EP) x AF.
    // A new extreme point raises the factor off the chain of stops (a mask
    // of bits in place of the choice would put the raise in a chain of its
    // own, from one bar to the next: slower).
    const auto raise = [&](float factor) __attribute__((always_inline)) {
        return std::min(single_lanes(double(factor) + p.step), p.max);
    };
    float stop = long_run ? stops[1].sell : stops[1].buy;
    int b = s + 1;
    while (b <= last) {
        if (long_run) {
            for (; b <= last && !(lo[b] <= stop); ++b) {
                const bool beyond = hi[b] > ep;
                af = beyond ? raise(af) : af;
                ep = beyond ? hi[b] : ep;
                stop = next_stop<kFused>(stop, ep - stop, af);
                stops.push_back({stop, 0});
            }
            if (b > last) break;
            // The stop crossed and the new run's stop.
            const float h = highest(bars.high, b - n + 1, b);
            stops.back() = {stop, h};
            ep = lo[b];
            af = p.step;
            stop = next_stop<kFused>(h, -(h - ep), af);
            stops.push_back({0, stop});
        } else {
            for (; b <= last && !(hi[b] >= stop); ++b) {
                const bool beyond = lo[b] < ep;
                af = beyond ? raise(af) : af;
                ep = beyond ? lo[b] : ep;
                stop = next_stop<kFused>(stop, -(stop - ep), af);
                stops.push_back({0, stop});
            }
            if (b > last) break;
            const float l = lowest(bars.low, b - n + 1, b);
            stops.back() = {l, stop};
            ep = hi[b];
            af = p.step;
            stop = next_stop<kFused>(l, ep - l, af);
            stops.push_back({stop, 0});
        }
        long_run = !long_run;
        ++b;
    }
}

IND_TARGET_FUSED void run_stops_wide(const BarColumns& bars, int s, int last, const SarParams& p,
                                     std::vector<SarStop>& stops) {
    run_stops<true>(bars, s, last, p, stops);
}

}  // namespace

int sar_lookback(const SarParams& p) { return p.n - 1; }

SarSeries sar(const BarColumns& bars, int first, int last, const SarParams& p) {
    SarSeries out;
    out.first = std::max(first, sar_lookback(p));
    last = std::min(last, bars.size() - 1);
    if (p.n < 1 || out.first > last) return out;
    out.stops.reserve(static_cast<std::size_t>(last - out.first + 2));
    if (fused_path()) run_stops_wide(bars, out.first, last, p, out.stops);
    else run_stops<false>(bars, out.first, last, p, out.stops);
    return out;
}

}  // namespace ind
