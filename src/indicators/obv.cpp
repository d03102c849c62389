#include "indicators/obv.h"

#include <algorithm>

#include "indicators/single.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ind {

namespace {

// Bars of one block of the running total: the totals are guessed without the
// rounding chain, then every step is checked against the rule.
constexpr int kBlock = 256;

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
double run_total(const BarColumns& bars, int from, int to, double total, float* out) {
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
