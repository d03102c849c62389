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

// The newer of two values unless the older beats it: folded over a window
// from its oldest value to its newest this gives the extreme and, of equal
// values (a +0 and a -0), the newest, as the queue keeps it. Taken over two
// windows side by side, or overlapping, it gives that value of the two
// together: the newest extreme of the whole lies in the newer window (and
// is that window's own newest extreme, never beaten by the older one's), or
// only in the older, which then holds a value the newer cannot reach.
template <bool kHighest>
[[gnu::always_inline]] inline float newest_extreme(float older, float newer) {
    return (kHighest ? older > newer : older < newer) ? older : newer;
}

// The extremes of the n-value windows starting at x[0] .. x[m - 1] into
// out (x holds m + n - 1 values, no NaN; t and u room for as many). Windows
// of width w are paired into windows of width 2w while that fits in n, and
// the last step pairs two windows of width w < n overlapping to span n
// (n = 1: each value with itself): about log2(n) passes over the values
// instead of n - 1.
template <bool kHighest>
[[gnu::always_inline]] inline void direct_extremes(const float* x, int m, int n, float* __restrict t,
                                                   float* __restrict u, float* __restrict out) {
    const int count = m + n - 1;
    const float* from = x;
    int w = 1;
    for (; 2 * w <= n; w *= 2) {
        float* to = 2 * w == n ? out : from == t ? u : t;
        for (int k = 0; k + 2 * w <= count; ++k) to[k] = newest_extreme<kHighest>(from[k], from[k + w]);
        if (to == out) return;
        from = to;
    }
    const int reach = n - w;
    for (int k = 0; k < m; ++k) out[k] = newest_extreme<kHighest>(from[k], from[k + reach]);
}

// Calls block(a0, m, hh, ll) for the bars a0 .. a0 + m - 1 of s, a block at
// a time: hh[k] and ll[k] the highest high and lowest low of the n-bar window
// ending at bar a0 + k.
template <class Block>
[[gnu::always_inline]] inline void window_blocks(const BarColumns& bars, Span s, int n, Block block) {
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
        float t[kBlock + kDirect], u[kBlock + kDirect];
        for (a0 = s.first; a0 <= s.last; a0 += kBlock) {
            m = std::min(kBlock, s.last - a0 + 1);
            direct_extremes<true>(hi + (a0 - n + 1), m, n, t, u, top);
            direct_extremes<false>(lo + (a0 - n + 1), m, n, t, u, bottom);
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

namespace {

// %R of the bars of s into out (sized), on the lanes the caller is compiled
// for. Every window's value is taken, flat or not (a flat window's quotient
// is never kept); the flat windows, rare, then take their value one by one.
[[gnu::always_inline]] inline void wr_steps(const BarColumns& bars, Span s, const WrParams& p, float* out) {
    float w = p.seed;
    window_blocks(
        bars, s, p.n, [&](int a0, int m, const float* hh, const float* ll) __attribute__((always_inline)) {
            const float* c = bars.close.data() + a0;
            float* o = out + (a0 - s.first);
            int flat = 0;
            for (int k = 0; k < m; ++k) {
                o[k] = single_lanes((double(hh[k]) - c[k]) / (double(hh[k]) - ll[k]) * 100.0);
                flat |= static_cast<int>(hh[k] == ll[k]);
            }
            if (flat != 0) {
                for (int k = 0; k < m; ++k) {
                    if (hh[k] == ll[k]) o[k] = p.flat ? *p.flat : k > 0 ? o[k - 1] : w;
                }
            }
            w = o[m - 1];
        });
}

void wr_plain(const BarColumns& bars, Span s, const WrParams& p, float* out) { wr_steps(bars, s, p, out); }
#if IND_HAS_WIDE_LANES
IND_TARGET_AVX2 void wr_avx2(const BarColumns& bars, Span s, const WrParams& p, float* out) {
    wr_steps(bars, s, p, out);
}
IND_TARGET_AVX512 void wr_avx512(const BarColumns& bars, Span s, const WrParams& p, float* out) {
    wr_steps(bars, s, p, out);
}
#endif

}  // namespace

WrSeries wr(const BarColumns& bars, int first, int last, const WrParams& p) {
    const Span s = window_span(bars, first, last, wr_lookback(p));
    WrSeries out;
    out.first = s.first;
    if (p.n < 1 || s.empty()) return out;
    out.wr.resize(static_cast<std::size_t>(s.last - s.first + 1));
    switch (kernel_lanes()) {
#if IND_HAS_WIDE_LANES
    case Lanes::avx512: wr_avx512(bars, s, p, out.wr.data()); break;
    case Lanes::avx2: wr_avx2(bars, s, p, out.wr.data()); break;
#endif
    default: wr_plain(bars, s, p, out.wr.data()); break;
    }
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
