#include "indicators/obv.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "indicators/simd_lanes.h"
#include "indicators/single.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ind {

namespace {

// Bars of one block of the running total: the totals are guessed without the
// rounding chain, then every step is checked against the rule.
constexpr int kBlock = 256;

using Lane8 = double __attribute__((vector_size(64)));
using LaneIndex8 = long long __attribute__((vector_size(64)));
using LaneF8 = float __attribute__((vector_size(32)));

#if defined(__SSE2__)
// Two doubles side by side. (The compiler left to itself turns the masks of
// the rounding into branches.)
inline __m128d load2(const double* p) { return _mm_loadu_pd(p); }

inline __m128d load2(const float* p) {
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}

inline __m128d pick(__m128d mask, __m128d a, __m128d b) {
    return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
}

// whole_even() of two values.
inline __m128d whole_even2(__m128d v) {
    const __m128d sign = _mm_set1_pd(-0.0), zero = _mm_setzero_pd();
    const __m128d rounds =
        _mm_and_pd(_mm_cmplt_pd(_mm_andnot_pd(sign, v), _mm_set1_pd(0x1p52)), _mm_cmpneq_pd(v, zero));
    const __m128d big = _mm_or_pd(_mm_and_pd(sign, v), _mm_set1_pd(0x1p52));
    return pick(rounds, _mm_sub_pd(_mm_add_pd(v, big), big), v);
}
#endif

// The running total over bars from..to, from `total`; out[b - from] gets the
// total after bar b when out is given. A bar adds its term and rounds the sum
// to a whole number, halves to even; a bar with high = low adds nothing.
//
// A block's terms are rounded on their own and added up in a short chain:
// the same totals wherever the sum of a whole total and a term rounds as the
// term does (no tie that the total's parity turns, no total so large that
// the add drops the term's fraction). Each guessed total is then checked
// against the rule applied to the guess before it; a block with any step that
// differs is walked again step by step.
double exact_total(const BarColumns& bars, int from, int to, double total, float* out) {
    const float* hi = bars.high.data();
    const float* lo = bars.low.data();
    const float* cl = bars.close.data();
    const float* vo = bars.volume.data();
    // x[k]: the term of bar b0 + k, 0 where the bar adds nothing (a whole
    // total plus 0 rounds to itself); t[k + 1]: the total after it.
    alignas(16) double x[kBlock], g[kBlock], t[kBlock + 2];
    for (int b0 = from; b0 <= to; b0 += kBlock) {
        const int m = std::min(kBlock, to - b0 + 1);
        int k = 0;
#if defined(__SSE2__)
        for (; k + 2 <= m; k += 2) {
            const int b = b0 + k;
            const __m128d h = load2(hi + b), l = load2(lo + b), c = load2(cl + b);
            const __m128d range = _mm_sub_pd(h, l);
            const __m128d term =
                _mm_mul_pd(_mm_div_pd(_mm_sub_pd(_mm_sub_pd(c, l), _mm_sub_pd(h, c)), range), load2(vo + b));
            const __m128d moves =
                _mm_cmpneq_pd(_mm_cvtps_pd(_mm_cvtpd_ps(range)), _mm_setzero_pd());  // as single() keeps it
            const __m128d x2 = _mm_and_pd(moves, term);
            _mm_storeu_pd(x + k, x2);
            _mm_storeu_pd(g + k, whole_even2(x2));
        }
#endif
        for (; k < m; ++k) {
            const int b = b0 + k;
            const double h = hi[b], l = lo[b], c = cl[b];
            x[k] = single(h - l) != 0 ? ((c - l) - (h - c)) / (h - l) * vo[b] : 0.0;
            g[k] = whole_even(x[k]);
        }
        // The guess: running sums four bars at a time off one add chain.
        double run = total;
        t[0] = total;
        for (k = 0; k + 4 <= m; k += 4) {
            const double p1 = g[k] + g[k + 1];
            const double p2 = p1 + g[k + 2];
            const double p3 = p2 + g[k + 3];
            t[k + 1] = run + g[k];
            t[k + 2] = run + p1;
            t[k + 3] = run + p2;
            t[k + 4] = run = run + p3;
        }
        for (; k < m; ++k) t[k + 1] = run = run + g[k];
        // Equal as numbers is equal bit for bit: no total is -0 (a sum that
        // comes to 0 is +0), and a NaN fails the test.
        bool differ = false;
        k = 0;
#if defined(__SSE2__)
        __m128d same = _mm_castsi128_pd(_mm_set1_epi32(-1));
        for (; k + 2 <= m; k += 2)
            same =
                _mm_and_pd(same, _mm_cmpeq_pd(whole_even2(_mm_add_pd(load2(t + k), load2(x + k))), load2(t + k + 1)));
        differ = _mm_movemask_pd(same) != 3;
#endif
        for (; k < m; ++k) differ |= !(whole_even(t[k] + x[k]) == t[k + 1]);
        if (differ) {
            run = total;
            for (k = 0; k < m; ++k) t[k + 1] = run = whole_even(run + x[k]);
        }
        if (out != nullptr) {
            float* o = out + (b0 - from);
            for (k = 0; k < m; ++k) o[k] = single_lanes(t[k + 1]);
        }
        total = t[m];
    }
    return total;
}

// A bar's term: (A / R) V, A = (C - L) - (H - C), R = H - L, or 0 where the
// bar has no range.
inline double term_of(const float* hi, const float* lo, const float* cl, const float* vo, int k) {
    const double h = hi[k], l = lo[k], c = cl[k];
    return single(h - l) != 0 ? ((c - l) - (h - c)) / (h - l) * vo[k] : 0.0;
}

// Blocks whose totals may reach this size are walked by exact_total().
constexpr double kGuessLimit = 0x1p50;

// The totals of one block of m <= kBlock bars from bar b0, from the whole
// total `total` (never -0), with a division only at bars near a half: false
// where the block has to be walked by exact_total().
//
// A bar's term X is the double (A / R) V. Y, the term with 1 / R taken from
// a float reciprocal and one Newton step, lies within |Y| (2e + 2^-48) of X,
// where e = |1 - R y| is what is left of the reciprocal y's error (taken
// below 2^-20). B bounds |T| + |X| over the block's bars (T the total before
// the bar), so that T + X rounds by at most B 2^-53. Where Y's nearest whole
// number G is nearer to Y than 1/2 by more than the error bound plus
// B 2^-52, T + X rounds to within 1/2 of the whole number T + G: the rule
// gives T + G. Those totals are running sums of whole numbers, exact below
// 2^53; a bar nearer a half (a half itself among them) takes its step by the
// rule.
[[gnu::always_inline]] inline bool guess_block(const BarColumns& bars, int b0, int m, double& total, float* out) {
    const float* hi = bars.high.data() + b0;
    const float* lo = bars.low.data() + b0;
    const float* cl = bars.close.data() + b0;
    const float* vo = bars.volume.data() + b0;
    constexpr int kChunks = kBlock / 8;
    Lane8 g[kChunks], slack[kChunks];
    Lane8 size{};               // sums of |Y| + 1 by lanes (NaN stays NaN)
    Lane8 least = Lane8{} + 1;  // the least slack
    // The block's last bars, padded with bars of all 0 (no range).
    alignas(32) float tail[4][8] = {};
    const int full = m & ~7;
    for (int k = full; k < m; ++k) {
        tail[0][k - full] = hi[k];
        tail[1][k - full] = lo[k];
        tail[2][k - full] = cl[k];
        tail[3][k - full] = vo[k];
    }
    const int chunks = (m + 7) / 8;
    for (int j = 0; j < chunks; ++j) {
        const int k = 8 * j;
        const bool inside = k < full;
        LaneF8 hf, lf, cf, vf;
        std::memcpy(&hf, inside ? hi + k : tail[0], sizeof hf);
        std::memcpy(&lf, inside ? lo + k : tail[1], sizeof lf);
        std::memcpy(&cf, inside ? cl + k : tail[2], sizeof cf);
        std::memcpy(&vf, inside ? vo + k : tail[3], sizeof vf);
        const Lane8 h = __builtin_convertvector(hf, Lane8), l = __builtin_convertvector(lf, Lane8);
        const Lane8 c = __builtin_convertvector(cf, Lane8), v = __builtin_convertvector(vf, Lane8);
        const Lane8 r = h - l, a = (c - l) - (h - c);
        const Lane8 y0 = __builtin_convertvector(1.0f / __builtin_convertvector(r, LaneF8), Lane8);
        const Lane8 y = y0 * (2 - r * y0);
        // |x| as x < 0 ? -x : x leaves -0 (no matter here) and NaN as they are.
        const Lane8 re = 1 - r * y;
        const Lane8 e = re < 0 ? -re : re;
        // r != 0 as single(r) != 0: a difference of floats is 0 or no
        // smaller than the least float.
        const Lane8 term = r != 0 ? a * y * v : Lane8{};
        const Lane8 size_of = term < 0 ? -term : term;
        const Lane8 big = term < 0 ? Lane8{} - 0x1p52 : Lane8{} + 0x1p52;
        const Lane8 whole = (term + big) - big;  // term's nearest whole number, |term| < 2^52
        const Lane8 off = term - whole;
        // 1/2 - |Y - G| - the error bound: above kNearHalf where G is the
        // step, -1 where the guess is not known to be near X (NaN too).
        const Lane8 left = 0.5 - (off < 0 ? -off : off) - size_of * (2 * e + 0x1p-48);
        const Lane8 known = e < 0x1p-20 ? left : Lane8{} - 1;
        const Lane8 s = r == 0 ? Lane8{} + 0.5 : known > -1 ? known : Lane8{} - 1;
        least = s < least ? s : least;
        size += size_of + 1;
        g[j] = whole;
        slack[j] = s;
    }
    double bound = std::fabs(total), low = 1;
    for (int l = 0; l < 8; ++l) {
        bound += 2 * size[l];
        low = std::min(low, least[l]);
    }
    // bound: a bound of every |T| + |X| of the block; T + X rounds by at
    // most near / 2.
    if (!(bound < kGuessLimit) || !(low > -0.5)) return false;  // NaN too
    const double near = bound * 0x1p-52;
    // The running sums, eight bars a vector: the sums within each vector in
    // three steps, then the total before it added. A vector with a bar near
    // a half takes its eight steps one after the other.
    Lane8 sums[kChunks];
    for (int j = 0; j < chunks; ++j) {
        Lane8 x = g[j];
        x += __builtin_shuffle(x, Lane8{}, LaneIndex8{8, 0, 1, 2, 3, 4, 5, 6});
        x += __builtin_shuffle(x, Lane8{}, LaneIndex8{8, 8, 0, 1, 2, 3, 4, 5});
        x += __builtin_shuffle(x, Lane8{}, LaneIndex8{8, 8, 8, 8, 0, 1, 2, 3});
        sums[j] = x;
    }
    double run = total;
    for (int j = 0; j < chunks; ++j) {
        const int k = 8 * j;
        const int count = std::min(8, m - k);
        bool guessed = true;
        for (int l = 0; l < 8; ++l) guessed &= slack[j][l] > near;
        if (guessed) {
            const LaneF8 f = __builtin_convertvector(sums[j] + run, LaneF8);
            run += sums[j][7];  // the padding past the block's end adds 0
            std::memcpy(out + k, &f, sizeof(float) * static_cast<std::size_t>(count));
        } else {
            for (int l = 0; l < count; ++l) {
                if (slack[j][l] > near) run += g[j][l];
                else run = whole_even(run + term_of(hi, lo, cl, vo, k + l));
                out[k + l] = single_lanes(run);
            }
        }
    }
    total = run;
    return true;
}

// The running total over bars from..to as exact_total() gives it, a block at
// a time by guess_block() where it can.
[[gnu::always_inline]] inline double blocks(const BarColumns& bars, int from, int to, double total, float* out) {
    alignas(64) float scratch[kBlock];
    for (int b0 = from; b0 <= to; b0 += kBlock) {
        const int m = std::min(kBlock, to - b0 + 1);
        float* o = out != nullptr ? out + (b0 - from) : scratch;
        if (!guess_block(bars, b0, m, total, o)) total = exact_total(bars, b0, b0 + m - 1, total, o);
    }
    return total;
}

double blocks_plain(const BarColumns& bars, int from, int to, double total, float* out) {
    return blocks(bars, from, to, total, out);
}
#if IND_HAS_WIDE_LANES
IND_TARGET_AVX2 double blocks_avx2(const BarColumns& bars, int from, int to, double total, float* out) {
    return blocks(bars, from, to, total, out);
}
IND_TARGET_AVX512 double blocks_avx512(const BarColumns& bars, int from, int to, double total, float* out) {
    return blocks(bars, from, to, total, out);
}
#endif

double run_total(const BarColumns& bars, int from, int to, double total, float* out) {
    switch (kernel_lanes()) {
#if IND_HAS_WIDE_LANES
    case Lanes::avx512: return blocks_avx512(bars, from, to, total, out);
    case Lanes::avx2: return blocks_avx2(bars, from, to, total, out);
#endif
    default: return blocks_plain(bars, from, to, total, out);
    }
}

}  // namespace

int obv_lookback(const ObvParams&) { return 0; }

ObvSeries obv(const BarColumns& bars, int first, int last, const ObvParams& p) {
    ObvSeries out;
    out.first = std::max(first, p.lowest);
    last = std::min(last, bars.size() - 1);
    if (out.first > last) return out;
    const double total = run_total(bars, p.lowest, out.first - 1, 0.0, nullptr);
    out.obv.resize(static_cast<std::size_t>(last - out.first + 1));
    run_total(bars, out.first, last, total, out.obv.data());
    return out;
}

}  // namespace ind
