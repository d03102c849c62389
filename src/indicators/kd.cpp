#include "indicators/kd.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "indicators/average_chain.h"
#include "indicators/fused_path.h"
#include "indicators/lanes8.h"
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
// the chain holds no conversion but the rounding to float. (Where the value
// and the step's x have one sign, the guess lies within 11 steps of the
// rule's quotient, the bound the check's margin of 16 rests on: dmi.cpp
// derives it.)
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

#if IND_HAS_WIDE_LANES

// K and D of a long series as eight chains side by side, one in each lane
// of a vector, every step the rule's own (the multiply and add, exact, then
// the division and the rounding to float): the division's wait is shared by
// eight bars. Lane i walks its eighth of the bars, lane 0 from the seed,
// each other one from the seed as a guess at its first bar. A step shrinks
// the distance of two chains by (weight - 1) / weight, and rounding to
// floats makes them the same floats soon after they come within a float's
// step: from the first bar after which lane i + 1 holds the K and D lane i
// holds, its values are the rule's (each step hangs on the K and D before
// and the bar alone), and lane i walks on into the next part until then.
// Where two lanes do not meet within a part (a long flat stretch, which
// holds both chains where they are), or an RSV is NaN (whose bits hang on
// the order of the adds), the lanes give the series up.
class KdLanes {
public:
    static constexpr int kLanes = 8;
    static constexpr int kMinBars = 1024;
    static constexpr int kPartPerWeight = 32;  // a lane's part at least this many bars for each step of the weight

    // Whether the lanes can take m bars at these weights (each eighth at
    // least kPartPerWeight bars for each step of the larger weight).
    static bool takes(int m, const KdParams& p) {
        const int seg = (m + kLanes - 1) / kLanes;
        return m >= kMinBars && seg / kPartPerWeight >= std::max(p.k_weight, p.d_weight);
    }
    // Room for the RSVs and the moves of m bars, as walk() reads them.
    static void size(int m) {
        const int seg = (m + kLanes - 1) / kLanes;
        scratch().size(kLanes * seg + 2 * seg + 8, 2 * seg);
    }
    // The RSV of bar j (0 where its window is flat) and whether it moves (all
    // ones where it does, 0 where flat), m of each, for walk().
    static float* values() { return scratch().values.data(); }
    static float* moves() { return scratch().moves.data(); }

    // K and D of the m bars of values() and moves() into ko and dout, from
    // the seed before the first, for a series the lanes take (takes()).
    // False where an RSV is NaN or two lanes do not meet.
    IND_TARGET_FUSED static bool walk(int m, const KdParams& p, float* ko, float* dout) {
        const int seg = (m + kLanes - 1) / kLanes;
        const int most = 2 * seg;  // the steps a lane takes at most
        Scratch& w = scratch();
        // Flat past the last bar: lane i's step k is bar i seg + k.
        float* x = w.values.data();
        float* mv = w.moves.data();
        std::fill(x + m, x + w.values.size(), 0.0f);
        std::fill(mv + m, mv + w.moves.size(), 0.0f);
        if (has_nan(x, m)) return false;

        const __m256d k_keep = _mm256_set1_pd(p.k_weight - 1), k_div = _mm256_set1_pd(p.k_weight);
        const __m256d d_keep = _mm256_set1_pd(p.d_weight - 1), d_div = _mm256_set1_pd(p.d_weight);
        __m256 k8 = _mm256_set1_ps(p.seed), d8 = k8;
        __m256d ka = _mm256_cvtps_pd(_mm256_castps256_ps128(k8)), kb = ka, da = ka, db = ka;
        float *ks = w.k.data(), *ds = w.d.data();
        LaneMeeting lanes;
        // One lane's step of an average: single((keep a + x) / weight).
        const auto step =
            [](__m256d a, __m256d keep, __m256d divisor, __m128 in) IND_FUSED_LANES __attribute__((always_inline)) {
            return _mm256_cvtpd_ps(_mm256_div_pd(_mm256_fmadd_pd(a, keep, _mm256_cvtps_pd(in)), divisor));
        };
        int k = 0;
        for (int k0 = 0; k0 < most && k < most; k0 += kChunk) {
            const int k1 = std::min(k0 + kChunk, most);
            const float* rows[kLanes];
            for (int i = 0; i < kLanes; ++i) rows[i] = x + i * seg + k0;
            rows_to_lanes(rows, k1 - k0, w.chunk);
            for (int i = 0; i < kLanes; ++i) rows[i] = mv + i * seg + k0;
            rows_to_lanes(rows, k1 - k0, w.moves_chunk);
            for (k = k0; k < k1; ++k) {
                const __m256 rsv = _mm256_load_ps(w.chunk + 8 * (k - k0));
                const __m256 moving = _mm256_load_ps(w.moves_chunk + 8 * (k - k0));
                const __m128 k_lo = step(ka, k_keep, k_div, _mm256_castps256_ps128(rsv));
                const __m128 k_hi = step(kb, k_keep, k_div, _mm256_extractf128_ps(rsv, 1));
                k8 = _mm256_blendv_ps(k8, _mm256_set_m128(k_hi, k_lo), moving);
                ka = _mm256_cvtps_pd(_mm256_castps256_ps128(k8));
                kb = _mm256_cvtps_pd(_mm256_extractf128_ps(k8, 1));
                const __m128 d_lo = step(da, d_keep, d_div, _mm256_castps256_ps128(k8));
                const __m128 d_hi = step(db, d_keep, d_div, _mm256_extractf128_ps(k8, 1));
                d8 = _mm256_blendv_ps(d8, _mm256_set_m128(d_hi, d_lo), moving);
                da = _mm256_cvtps_pd(_mm256_castps256_ps128(d8));
                db = _mm256_cvtps_pd(_mm256_extractf128_ps(d8, 1));
                _mm256_storeu_ps(ks + 8 * k, k8);
                _mm256_storeu_ps(ds + 8 * k, d8);
                // Lanes i and i + 1 at the same bar: steps k and k - seg.
                if (k >= seg && !lanes.all()) lanes.see(k8, d8, ks + 8 * (k - seg), ds + 8 * (k - seg), k - seg);
                if (lanes.all() && k + 1 >= seg) {
                    k = most;
                    break;
                }
            }
        }
        if (!lanes.all()) return false;

        // The lanes' own steps 0 .. seg - 1, eight bars at a time, lane by
        // lane into the rows; then lane i's bars before it met lane i - 1:
        // lane i - 1's steps past its part.
        for (const auto& [steps, o] : {std::pair{ks, ko}, std::pair{ds, dout}}) {
            lanes_to_rows(steps, seg, m, o);
            for (int i = 1; i < kLanes; ++i) {
                const int before = std::min(lanes.meet[i - 1], m - i * seg);
                for (int j = 0; j < before; ++j)
                    o[i * seg + j] = steps[8 * static_cast<std::size_t>(seg + j) + static_cast<std::size_t>(i - 1)];
            }
        }
        return true;
    }

private:
    static constexpr int kChunk = 128;  // steps turned into lanes at a time

    struct Scratch {
        std::vector<float> values, moves, k, d;
        alignas(32) float chunk[kChunk * kLanes];
        alignas(32) float moves_chunk[kChunk * kLanes];
        void size(int bars, int most) {
            values.resize(static_cast<std::size_t>(bars));
            moves.resize(static_cast<std::size_t>(bars));
            k.resize(static_cast<std::size_t>(most) * kLanes);
            d.resize(static_cast<std::size_t>(most) * kLanes);
        }
    };

    static Scratch& scratch() {
        static thread_local Scratch s;
        return s;
    }
};

// K, D and RSV as kd_steps() gives them, by the eight lanes; false (out
// left as it may be) where the lanes do not take the series.
IND_TARGET_FUSED bool kd_by_lanes(const BarColumns& bars, Span s, const KdParams& p, KdSeries& out) {
    const int m = s.last - s.first + 1;
    // Too short a series, or parts too short for the weights, is known before
    // the windows are walked.
    if (!KdLanes::takes(m, p)) return false;
    KdLanes::size(m);
    float* x = KdLanes::values();
    float* mv = KdLanes::moves();
    float* rsv = out.rsv.data();
    bool flat = false;
    window_blocks(
        bars, s, p.n, [&](int a0, int count, const float* hh, const float* ll) __attribute__((always_inline)) {
            const float* c = bars.close.data() + a0;
            const int at = a0 - s.first;
            float* r = rsv + at;
            for (int j = 0; j < count; ++j)
                r[j] = single_lanes((double(c[j]) - ll[j]) / (double(hh[j]) - ll[j]) * 100.0);
            int flats = 0;
            for (int j = 0; j < count; ++j) {
                const std::uint32_t moves = hh[j] != ll[j] ? ~0u : 0u;
                x[at + j] = std::bit_cast<float>(std::bit_cast<std::uint32_t>(r[j]) & moves);
                mv[at + j] = std::bit_cast<float>(moves);
                flats |= static_cast<int>(~moves & 1u);
            }
            flat |= flats != 0;
        });
    if (!KdLanes::walk(m, p, out.k.data(), out.d.data())) return false;
    // A flat window's RSV is the one before it (the seed at the first bar).
    if (flat) {
        for (int j = 0; j < m; ++j)
            if (std::bit_cast<std::uint32_t>(mv[j]) == 0) rsv[j] = j > 0 ? rsv[j - 1] : p.seed;
    }
    return true;
}

#endif

IND_TARGET_FUSED void kd_steps_wide(const BarColumns& bars, Span s, const KdParams& p, KdSeries& out) {
    kd_steps<true>(bars, s, p, out);
}

}  // namespace

int kd_lookback(const KdParams& p) { return p.n - 1; }

namespace {

// K, D and RSV as kd() gives them; with lanes_only, only where the eight
// lanes take the series (`taken`; otherwise the series is left empty).
KdSeries kd_walk(const BarColumns& bars, int first, int last, const KdParams& p, bool lanes_only, bool& taken) {
    const Span s = window_span(bars, first, last, kd_lookback(p));
    KdSeries out;
    out.first = s.first;
    taken = false;
    if (p.n < 1 || p.k_weight < 1 || p.d_weight < 1 || s.empty()) return out;
    const auto count = static_cast<std::size_t>(s.last - s.first + 1);
    out.k.resize(count);
    out.d.resize(count);
    out.rsv.resize(count);
#if IND_HAS_WIDE_LANES
    taken = fused_path() && kd_by_lanes(bars, s, p, out);
#endif
    if (lanes_only && !taken) {
        out.k.clear();
        out.d.clear();
        out.rsv.clear();
    }
    if (taken || lanes_only) return out;
    if (fused_path()) kd_steps_wide(bars, s, p, out);
    else kd_steps<false>(bars, s, p, out);
    return out;
}

}  // namespace

KdSeries kd(const BarColumns& bars, int first, int last, const KdParams& p) {
    bool taken = false;
    return kd_walk(bars, first, last, p, false, taken);
}

bool kd_lanes(const BarColumns& bars, int first, int last, const KdParams& p, KdSeries& out) {
    bool taken = false;
    out = kd_walk(bars, first, last, p, true, taken);
    return taken;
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
