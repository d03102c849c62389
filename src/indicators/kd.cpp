#include "indicators/kd.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "indicators/average_chain.h"
#include "indicators/fused_path.h"
#include "indicators/single.h"
#include "indicators/window_extremes.h"

namespace ind {

namespace {

// The bars of a window kernel: first raised so that the window of n bars
// ending there starts at index 0 or later, last lowered to the last bar.
struct Span {
    int first, last;
    bool empty() const { return first > last; }
};

Span window_span(const BarColumns& bars, int first, int last, int lookback) {
    return Span{std::max(first, lookback), std::min(last, bars.size() - 1)};
}

// Windows this short take their extremes afresh at every bar, many bars side
// by side.
constexpr int kDirect = 32;

bool any_nan(const float* v, int from, int to) {
    int nan = 0;
    for (int i = from; i <= to; ++i) nan |= static_cast<int>(v[i] != v[i]);
    return nan != 0;
}

// Bars of one block of window extremes.
constexpr int kBlock = 256;

// Calls block(a0, m, hh, ll) for the bars a0 .. a0 + m - 1 of s, a block at
// a time: hh[k] and ll[k] the highest high and lowest low of the n-bar window
// ending at bar a0 + k.
template <class Block>
void window_blocks(const BarColumns& bars, Span s, int n, Block block) {
    float top[kBlock], bottom[kBlock];
    int a0 = s.first, m = 0;
    const auto step = [&](int a, float h, float l) {
        top[m] = h;
        bottom[m] = l;
        if (++m == kBlock || a == s.last) {
            block(a0, m, top, bottom);
            a0 += m;
            m = 0;
        }
    };
    const float* hi = bars.high.data();
    const float* lo = bars.low.data();
    if (n <= kDirect && !any_nan(hi, s.first - n + 1, s.last) && !any_nan(lo, s.first - n + 1, s.last)) {
        // Oldest to newest; of equal values the newest, as the queue keeps
        // it (a +0 after a -0, and the other way).
        for (a0 = s.first; a0 <= s.last; a0 += kBlock) {
            m = std::min(kBlock, s.last - a0 + 1);
            const float* h0 = hi + (a0 - n + 1);
            const float* l0 = lo + (a0 - n + 1);
            std::copy_n(h0, m, top);
            std::copy_n(l0, m, bottom);
            for (int j = 1; j < n; ++j) {
                for (int k = 0; k < m; ++k) {
                    const float h = h0[j + k], l = l0[j + k];
                    top[k] = top[k] > h ? top[k] : h;
                    bottom[k] = bottom[k] < l ? bottom[k] : l;
                }
            }
            block(a0, m, top, bottom);
        }
        return;
    }
    WindowExtreme<true> hh(bars.high, n);
    WindowExtreme<false> ll(bars.low, n);
    for (int a = s.first - n + 1; a < s.first; ++a) {
        hh.push(a);
        ll.push(a);
    }
    for (int a = s.first; a <= s.last; ++a) {
        hh.push(a);
        ll.push(a);
        step(a, hh.value(), ll.value());
    }
}

// Calls step(a, HH, LL) for a = first..last over the n-bar windows.
template <class Step>
void window_steps(const BarColumns& bars, Span s, int n, Step step) {
    window_blocks(bars, s, n, [&](int a0, int m, const float* hh, const float* ll) {
        for (int k = 0; k < m; ++k) step(a0 + k, hh[k], ll[k]);
    });
}

// K, D and RSV of the bars of s into out (sized). K and D run in a chain of
// guesses with no division, each checked on the way; the running values are
// kept as doubles (each a float's value) and their signs at hand, so that
// the chain holds no conversion but the rounding to float.
template <bool kFused>
[[gnu::always_inline]] inline void kd_steps(const BarColumns& bars, Span s, const KdParams& p, KdSeries& out) {
    float k = p.seed, d = p.seed, rsv = p.seed;
    const AverageChain k_avg(p.k_weight), d_avg(p.d_weight);
    // Inlined into the wide path's code (a lambda is a function of its own).
    window_blocks(
        bars, s, p.n, [&](int a0, int m, const float* hh, const float* ll) __attribute__((always_inline)) {
            float value[kBlock];
            double part[kBlock];
            const float* c = bars.close.data() + a0;
            for (int j = 0; j < m; ++j)
                value[j] = single_lanes((double(c[j]) - ll[j]) / (double(hh[j]) - ll[j]) * 100.0);
            for (int j = 0; j < m; ++j) part[j] = k_avg.part(value[j]);
            float* ko = out.k.data() + (a0 - s.first);
            float* do_ = out.d.data() + (a0 - s.first);
            float* ro = out.rsv.data() + (a0 - s.first);
            // The running values in locals: the stores below could otherwise
            // change them for all the compiler knows.
            double kv = k, dv = d;
            float rv = rsv, kf = k, df = d;
            std::uint32_t k_sign = AverageChain::sign_bit(k), d_sign = AverageChain::sign_bit(d);
            for (int j = 0; j < m; ++j) {
                if (hh[j] != ll[j]) {
                    rv = value[j];
                    kf = k_avg.carried_step<kFused>(kv, k_sign, rv, AverageChain::sign_bit(rv), part[j]);
                    df = d_avg.carried_step<kFused>(dv, d_sign, kf, k_sign, d_avg.part(kf));
                }
                ko[j] = kf;
                do_[j] = df;
                ro[j] = rv;
            }
            k = kf;
            d = df;
            rsv = rv;
        });
}

IND_TARGET_FUSED void kd_steps_wide(const BarColumns& bars, Span s, const KdParams& p, KdSeries& out) {
    kd_steps<true>(bars, s, p, out);
}

}  // namespace

int kd_lookback(const KdParams& p) { return p.n - 1; }

KdSeries kd(const BarColumns& bars, int first, int last, const KdParams& p) {
    const Span s = window_span(bars, first, last, kd_lookback(p));
    KdSeries out;
    out.first = s.first;
    if (p.n < 1 || p.k_weight < 1 || p.d_weight < 1 || s.empty()) return out;
    const auto count = static_cast<std::size_t>(s.last - s.first + 1);
    out.k.resize(count);
    out.d.resize(count);
    out.rsv.resize(count);
    if (fused_path()) kd_steps_wide(bars, s, p, out);
    else kd_steps<false>(bars, s, p, out);
    return out;
}

int wr_lookback(const WrParams& p) { return p.n - 1; }

WrSeries wr(const BarColumns& bars, int first, int last, const WrParams& p) {
    const Span s = window_span(bars, first, last, wr_lookback(p));
    WrSeries out;
    out.first = s.first;
    if (p.n < 1 || s.empty()) return out;
    out.wr.resize(static_cast<std::size_t>(s.last - s.first + 1));
    float w = p.seed;
    window_blocks(bars, s, p.n, [&](int a0, int m, const float* hh, const float* ll) {
        float value[kBlock];
        const float* c = bars.close.data() + a0;
        for (int k = 0; k < m; ++k) value[k] = single_lanes((double(hh[k]) - c[k]) / (double(hh[k]) - ll[k]) * 100.0);
        float* o = out.wr.data() + (a0 - s.first);
        if (p.flat) {
            const float flat = *p.flat;
            for (int k = 0; k < m; ++k) o[k] = hh[k] != ll[k] ? value[k] : flat;
        } else {
            for (int k = 0; k < m; ++k) o[k] = w = hh[k] != ll[k] ? value[k] : w;
        }
    });
    return out;
}

int vk_lookback(const VkParams& p) { return p.n - 1; }

VkSeries vk(const BarColumns& bars, int first, int last, const VkParams& p) {
    const Span s = window_span(bars, first, last, vk_lookback(p));
    VkSeries out;
    out.first = s.first;
    if (p.n < 1 || s.empty()) return out;
    const auto count = static_cast<std::size_t>(s.last - s.first + 1);
    out.vk.resize(count);
    out.vd.resize(count);
    out.j.resize(count);
    float k = p.seed, d = p.seed;
    // The windows run over the volume column.
    BarColumns volume = bars;
    volume.high = volume.low = bars.volume;
    window_steps(volume, s, p.n, [&](int a, float hv, float lv) {
        if (hv != lv) {
            const float rsv =
                single((double(hv) - bars.volume[static_cast<std::size_t>(a)]) / (double(hv) - lv) * 100.0);
            k = single((2 * double(k) + rsv) / 3);
            d = single((2 * double(d) + k) / 3);
        }
        const auto i = static_cast<std::size_t>(a - s.first);
        out.vk[i] = k;
        out.vd[i] = d;
        out.j[i] = vk_j(k, d);
    });
    return out;
}

}  // namespace ind
