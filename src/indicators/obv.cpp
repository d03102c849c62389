#include "indicators/obv.h"

#include <algorithm>
#include <cmath>

#include "indicators/fused_path.h"
#include "indicators/simd_lanes.h"
#include "indicators/single.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if IND_HAS_WIDE_LANES
#include <immintrin.h>
#endif

namespace ind {

namespace {

// Bars of one block of the running total: the totals are guessed without the
// rounding chain, then every step is checked against the rule.
constexpr int kBlock = 256;
// Bars of the values obv() makes on the stack at a time.
constexpr int kPart = 4 * kBlock;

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

#if IND_HAS_WIDE_LANES
// Eight bars: their terms X, the nearest whole numbers G, and the bars whose
// X is near enough to G for the total to move by G.
struct Chunk8 {
    __m512d term, whole;
    __mmask8 guessed;
};

[[gnu::always_inline]] IND_TARGET_AVX512 inline Chunk8 chunk_avx512(const float* hi, const float* lo, const float* cl,
                                                                    const float* vo, __mmask8 in, __m512d& size) {
    // Past the block's end bars of all 0 (no range, no move).
    const __m512d h = _mm512_cvtps_pd(_mm256_maskz_loadu_ps(in, hi));
    const __m512d l = _mm512_cvtps_pd(_mm256_maskz_loadu_ps(in, lo));
    const __m512d c = _mm512_cvtps_pd(_mm256_maskz_loadu_ps(in, cl));
    const __m512d v = _mm512_cvtps_pd(_mm256_maskz_loadu_ps(in, vo));
    const __m512d r = _mm512_sub_pd(h, l);
    const __m512d a = _mm512_sub_pd(_mm512_sub_pd(c, l), _mm512_sub_pd(h, c));
    // r != 0 (NaN too) as single(r) != 0.
    const __mmask8 moves = _mm512_cmp_pd_mask(r, _mm512_setzero_pd(), _CMP_NEQ_UQ);
    Chunk8 out;
    out.term = _mm512_maskz_mul_pd(moves, _mm512_div_pd(a, r), v);
    out.whole = _mm512_roundscale_pd(out.term, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    // X - G, exact, in one instruction; the bar's X is nearer to G than 1/2
    // by more than 2^-12 (NaN fails).
    const __m512d apart = _mm512_reduce_pd(out.term, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    out.guessed = _mm512_cmp_pd_mask(_mm512_abs_pd(apart), _mm512_set1_pd(0.5 - 0x1p-12), _CMP_LT_OQ);
    // The largest |X| by lanes, in one instruction (a NaN term is passed
    // over: it is not guessed, and the totals from it on are NaN by the rule).
    size = _mm512_range_pd(size, out.term, 0x0b);
    return out;
}

// The totals of a chunk of eight bars whose every bar moves the total by its
// G: the running sums within the vector in three steps, then the total
// before it added (the chain from vector to vector is one add).
[[gnu::always_inline]] IND_TARGET_AVX512 inline __m512d sums_avx512(__m512d whole, __m512d& run) {
    const __m512i none = _mm512_setzero_si512();
    __m512d x = _mm512_add_pd(whole, _mm512_castsi512_pd(_mm512_alignr_epi64(_mm512_castpd_si512(whole), none, 7)));
    x = _mm512_add_pd(x, _mm512_castsi512_pd(_mm512_alignr_epi64(_mm512_castpd_si512(x), none, 6)));
    x = _mm512_add_pd(x, _mm512_castsi512_pd(_mm512_alignr_epi64(_mm512_castpd_si512(x), none, 4)));
    const __m512d moved = _mm512_permutexvar_pd(_mm512_set1_epi64(7), x);
    x = _mm512_add_pd(x, run);
    run = _mm512_add_pd(run, moved);
    return x;
}

// The totals of a chunk of `count` bars with bars near a half, one bar after
// the other.
IND_TARGET_AVX512 void steps_avx512(const Chunk8& ch, int count, __m512d& run, float* out) {
    alignas(64) double x[8], g[8];
    _mm512_store_pd(x, ch.term);
    _mm512_store_pd(g, ch.whole);
    double t = _mm512_cvtsd_f64(run);
    for (int j = 0; j < count; ++j) {
        t = ch.guessed & (1u << j) ? t + g[j] : whole_even(t + x[j]);
        out[j] = single_lanes(t);
    }
    run = _mm512_set1_pd(t);
}

// The totals of one block of m <= kBlock bars from bar b0, from the whole
// total `total` (never -0), eight bars at a time: false where the block has
// to be walked by exact_total().
//
// The terms X are taken as the rule takes them (eight divisions at once),
// G their nearest whole numbers. With every |T| + |X| of the block below
// 2^40 (T the total before the bar), T + X rounds by at most 2^-13, so a bar
// whose X is nearer to G than 1/2 by more than 2^-12 moves the total by G:
// the totals are running sums of whole numbers, exact below 2^53, eight of
// them from three adds and the total before. A bar nearer a half (a half
// itself among them) takes its step by the rule. The work of a vector of
// bars is kept short enough for the processor to run several at once.
IND_TARGET_AVX512 bool guess_block_avx512(const BarColumns& bars, int b0, int m, double& total, float* out) {
    const float* hi = bars.high.data() + b0;
    const float* lo = bars.low.data() + b0;
    const float* cl = bars.close.data() + b0;
    const float* vo = bars.volume.data() + b0;
    __m512d size = _mm512_setzero_pd();  // largest |X| by lanes
    __m512d run = _mm512_set1_pd(total);
    int k = 0;
    // Two vectors of bars a round.
    for (; k + 16 <= m; k += 16) {
        const Chunk8 p = chunk_avx512(hi + k, lo + k, cl + k, vo + k, 0xff, size);
        const Chunk8 q = chunk_avx512(hi + k + 8, lo + k + 8, cl + k + 8, vo + k + 8, 0xff, size);
        if ((p.guessed & q.guessed) == 0xff) {
            _mm256_storeu_ps(out + k, _mm512_cvtpd_ps(sums_avx512(p.whole, run)));
            _mm256_storeu_ps(out + k + 8, _mm512_cvtpd_ps(sums_avx512(q.whole, run)));
        } else {
            steps_avx512(p, 8, run, out + k);
            steps_avx512(q, 8, run, out + k + 8);
        }
    }
    for (; k < m; k += 8) {
        const int count = std::min(8, m - k);
        const auto in = static_cast<__mmask8>((1u << count) - 1);
        const Chunk8 p = chunk_avx512(hi + k, lo + k, cl + k, vo + k, in, size);
        if (p.guessed == 0xff) _mm256_mask_storeu_ps(out + k, in, _mm512_cvtpd_ps(sums_avx512(p.whole, run)));
        else steps_avx512(p, count, run, out + k);
    }
    // Every |T| + |X| of the block is below the bound (the bars near a half
    // move the total by at most |X| + 1/2).
    alignas(64) double largest[8];
    _mm512_store_pd(largest, size);
    double most = 0;
    for (const double z : largest) most = z > most || z != z ? z : most;
    const double bound = std::fabs(total) + 2 * m * (most + 1);
    if (!(bound < 0x1p40)) return false;  // NaN too
    total = _mm512_cvtsd_f64(run);
    return true;
}
#endif

#if IND_HAS_WIDE_LANES
// Sixteen bars in single precision: the steps G as 32-bit whole numbers and
// the bars whose step G is proven to be the rule's.
struct Chunk16 {
    __m512i whole;
    __mmask16 proven;
};

// Why a proven bar's step is the rule's, for a bar with l <= c <= h <= 2l
// and l >= 2^-76, in a block whose every |v| is below 2^24 and whose every
// |T| + |X| is below 2^31 (single_block_avx512() sees to both):
// - h - l, c - l and h - c are floats (the difference of two floats within a
//   factor of 2 of each other is), and so is a = (c - l) - (h - c), a whole
//   multiple of l's last place no larger than l. The rule's doubles r and a
//   are these floats, and its single(r) != 0 is r != 0. A range r > 0 is a
//   multiple of l's last place, so at least 2^-99.
// - r = 0: then a = 0, the rule moves nothing, and so does G = 0 / 2^-76;
//   d below is 0, within the margin 0.
// - r > 0: let X = a v / r exactly, |X| <= |v| < 2^24. The rule's term (a / r
//   rounded to double, times v rounded) is within 2^-51 |X| < 2^-27 of X, and
//   T + term rounds by at most 2^-22 below 2^31. So where |X - G| <= 1/2 -
//   2^-13 for a whole G, T + term lies nearer to T + G than 1/2, and the
//   total moves by G whatever the ties.
// - The test takes d = a v - G r in floats: p = a v rounded, e = a v - p and
//   s = p - G r with one rounding each (fused), then d = s + e rounded. With
//   u = 2^-24, |d| <= r / 2 and |a v| < 2^24 r, the three roundings put d
//   within about 3u r of a v - G r (underflow adds at most 2^-148, far below
//   r at 2^-99). So |d| <= (1/2 - 2^-12) r, that bound itself rounded, proves
//   |X - G| <= 1/2 - 2^-13.
// How G was guessed does not enter the proof. NaN fails every test.
[[gnu::always_inline]] IND_TARGET_AVX512 inline Chunk16 chunk16_avx512(const float* hi, const float* lo,
                                                                       const float* cl, const float* vo, __mmask16 in,
                                                                       __m512& volume) {
    // Past the block's end bars of all 0, taken as proven (they are not stored).
    const bool full = in == 0xffff;
    const __m512 h = full ? _mm512_loadu_ps(hi) : _mm512_maskz_loadu_ps(in, hi);
    const __m512 l = full ? _mm512_loadu_ps(lo) : _mm512_maskz_loadu_ps(in, lo);
    const __m512 c = full ? _mm512_loadu_ps(cl) : _mm512_maskz_loadu_ps(in, cl);
    const __m512 v = full ? _mm512_loadu_ps(vo) : _mm512_maskz_loadu_ps(in, vo);
    const __m512 zero = _mm512_setzero_ps();
    const __m512 r = _mm512_sub_ps(h, l), up = _mm512_sub_ps(c, l), down = _mm512_sub_ps(h, c);
    const __m512 a = _mm512_sub_ps(up, down);
    // c >= l, h >= c, and l at least 2^-76 and at least h - l rounded, which
    // is h <= 2l (past it h - l is at least the float after l).
    const __m512 divisor = _mm512_max_ps(r, _mm512_set1_ps(0x1p-76f));
    __mmask16 plain = _mm512_cmp_ps_mask(up, zero, _CMP_GE_OQ);
    plain = _mm512_mask_cmp_ps_mask(plain, down, zero, _CMP_GE_OQ);
    plain = _mm512_mask_cmp_ps_mask(plain, l, divisor, _CMP_GE_OQ);
    const __m512 p = _mm512_mul_ps(a, v);
    const __m512 g = _mm512_roundscale_ps(_mm512_div_ps(p, divisor), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m512 e = _mm512_fmsub_ps(a, v, p);
    const __m512 d = _mm512_add_ps(_mm512_fnmadd_ps(g, r, p), e);
    const __m512 margin = _mm512_mul_ps(r, _mm512_set1_ps(0.5f - 0x1p-12f));
    Chunk16 out;
    out.proven = _mm512_mask_cmp_ps_mask(plain, _mm512_abs_ps(d), margin, _CMP_LE_OQ) | static_cast<__mmask16>(~in);
    out.whole = _mm512_cvtps_epi32(g);
    // The largest |v| by lanes (a NaN volume is passed over: it is in no
    // proven bar).
    volume = _mm512_range_ps(volume, v, 0x0b);
    return out;
}

// The totals of sixteen proven bars: running sums of the whole steps in four
// steps, then the total before them added.
[[gnu::always_inline]] IND_TARGET_AVX512 inline __m512i sums16_avx512(__m512i x, __m512i& run) {
    const __m512i none = _mm512_setzero_si512();
    x = _mm512_add_epi32(x, _mm512_alignr_epi32(x, none, 15));
    x = _mm512_add_epi32(x, _mm512_alignr_epi32(x, none, 14));
    x = _mm512_add_epi32(x, _mm512_alignr_epi32(x, none, 12));
    x = _mm512_add_epi32(x, _mm512_alignr_epi32(x, none, 8));
    x = _mm512_add_epi32(x, run);
    run = _mm512_permutexvar_epi32(_mm512_set1_epi32(15), x);
    return x;
}

// A bar whose term is a whole number and a half (X = k + 1/2 exactly, as
// the rule takes it: a / r then times v, in double). From a whole total T
// below 2^31, T + X is exact in double and the rule rounds it to the even
// one of T + ceil(X) and T + ceil(X) - 1, whatever T: the new total is
// T + ceil(X) with its lowest bit cleared. So a half reads nothing of the
// total before it but its parity, and the total after it is even:
// - Let U be the running sums of the steps within sixteen bars, a proven
//   bar's step its G and a half's step ceil(X), and j1 the first half. The
//   totals before j1 are run + U; the total after j1 is (run + U[j1]) & ~1.
// - From one half i to the next j the total moves by (U[j] - U[i]) & ~1 (it
//   was even after i): one less than U[j] - U[i] where that is odd.
// - Between halves a proven bar moves the total by its G.
// So every total is ((run + U[j1]) & ~1) + U - U[j1] - D, D the count of
// the odd moves from half to half so far: one chain of three adds and a
// mask from the total before, the rest off the chain.
//
// Why a half is one, for a bar with l <= c <= h <= 2l and l >= 2^-76
// (chunk16_avx512() has why a and r are the rule's, and |a| <= r):
// - q = a / r in floats, by any rounding. q r - a = 0 in one fused rounding
//   proves q r = a exactly: for a != 0, |q| >= 2^-24 (|a| is at least l's
//   last place, and the divisor, r or 2^-76, at most l), and q, r and a are
//   whole multiples of 2^-47, 2^-99 and 2^-99, so q r - a is a multiple of
//   2^-146 and a nonzero one does not round to 0. Then the rule's a / r in double is q, and its term q v, a product of
//   two floats (48 bits), is exact in double: X = q v.
// - x = q v in floats with q v - x = 0 in one fused rounding is X exactly:
//   the test below takes only |x| >= 1/2, so |v| >= 1/2 (|q| <= 1) and
//   q v - x is a multiple of 2^-73, nonzero ones not rounded to 0.
// - |x - nearest(x)| = 1/2 is exact (the two are within a factor of 2 of
//   each other), and true only below 2^23: no float from 2^23 on has a
//   half. a = 0, r = 0 and NaN fail one of the tests.
// The block's bound holds for a half as for a proven bar: its step
// ceil(X) is at most |v| + 1.
struct Halves16 {
    __mmask16 half;
    __m512i up;  // ceil(X) of each half
};

[[gnu::always_inline]] IND_TARGET_AVX512 inline Halves16 halves16_avx512(const float* hi, const float* lo,
                                                                         const float* cl, const float* vo,
                                                                         __mmask16 in) {
    const __m512 h = _mm512_maskz_loadu_ps(in, hi);
    const __m512 l = _mm512_maskz_loadu_ps(in, lo);
    const __m512 c = _mm512_maskz_loadu_ps(in, cl);
    const __m512 v = _mm512_maskz_loadu_ps(in, vo);
    const __m512 zero = _mm512_setzero_ps();
    const __m512 r = _mm512_sub_ps(h, l), up = _mm512_sub_ps(c, l), down = _mm512_sub_ps(h, c);
    const __m512 a = _mm512_sub_ps(up, down);
    const __m512 divisor = _mm512_max_ps(r, _mm512_set1_ps(0x1p-76f));
    __mmask16 half = _mm512_mask_cmp_ps_mask(in, up, zero, _CMP_GE_OQ);
    half = _mm512_mask_cmp_ps_mask(half, down, zero, _CMP_GE_OQ);
    half = _mm512_mask_cmp_ps_mask(half, l, divisor, _CMP_GE_OQ);
    const __m512 q = _mm512_div_ps(a, divisor);
    half = _mm512_mask_cmp_ps_mask(half, _mm512_fmsub_ps(q, r, a), zero, _CMP_EQ_OQ);
    const __m512 x = _mm512_mul_ps(q, v);
    half = _mm512_mask_cmp_ps_mask(half, _mm512_fmsub_ps(q, v, x), zero, _CMP_EQ_OQ);
    const __m512 nearest = _mm512_roundscale_ps(x, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    half = _mm512_mask_cmp_ps_mask(half, _mm512_abs_ps(_mm512_sub_ps(x, nearest)), _mm512_set1_ps(0.5f), _CMP_EQ_OQ);
    Halves16 out;
    out.half = half;
    out.up = _mm512_cvtps_epi32(_mm512_roundscale_ps(x, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC));
    return out;
}

// The totals of sixteen bars each proven or a half (see above), from the
// total `run` (in every lane), which they move on.
[[gnu::always_inline]] IND_TARGET_AVX512 inline __m512i half_sums16_avx512(__m512i whole, const Halves16& hv,
                                                                           __m512i& run) {
    const __m512i none = _mm512_setzero_si512();
    __m512i u = _mm512_mask_mov_epi32(whole, hv.half, hv.up);
    u = _mm512_add_epi32(u, _mm512_alignr_epi32(u, none, 15));
    u = _mm512_add_epi32(u, _mm512_alignr_epi32(u, none, 14));
    u = _mm512_add_epi32(u, _mm512_alignr_epi32(u, none, 12));
    u = _mm512_add_epi32(u, _mm512_alignr_epi32(u, none, 8));
    const unsigned bits = hv.half;
    const int j1 = __builtin_ctz(bits);
    const __m512i first = _mm512_permutexvar_epi32(_mm512_set1_epi32(j1), u);
    __m512i b = _mm512_sub_epi32(u, first);
    if (unsigned rest = bits & (bits - 1); rest != 0) {  // more halves: the odd moves from one to the next
        int sums[16];
        _mm512_storeu_si512(sums, u);
        int before = sums[j1];
        for (; rest != 0; rest &= rest - 1) {
            const int j = __builtin_ctz(rest);
            if (((sums[j] - before) & 1) != 0)
                b = _mm512_mask_sub_epi32(b, static_cast<__mmask16>(0xffffu << j), b, _mm512_set1_epi32(1));
            before = sums[j];
        }
    }
    const __m512i base = _mm512_and_si512(_mm512_add_epi32(run, first), _mm512_set1_epi32(~1));
    const __m512i t = _mm512_mask_add_epi32(_mm512_add_epi32(run, u), static_cast<__mmask16>(0xffffu << j1), base, b);
    run = _mm512_add_epi32(base, _mm512_permutexvar_epi32(_mm512_set1_epi32(15), b));
    return t;
}

// The totals of one block of m <= kBlock bars from bar b0 as exact_total()
// gives them, sixteen bars at a time in single precision (chunk16_avx512()
// has the proof), from a whole total below 2^30: false where the block has to
// be taken another way. Sixteen bars with one neither proven nor a half
// (half_sums16_avx512()) go through the eight-bar chunks of
// guess_block_avx512(). Every total of the block is a
// 32-bit whole number, and the float of one is the float of the double.
IND_TARGET_AVX512 bool single_block_avx512(const BarColumns& bars, int b0, int m, double& total, float* out) {
    const float* hi = bars.high.data() + b0;
    const float* lo = bars.low.data() + b0;
    const float* cl = bars.close.data() + b0;
    const float* vo = bars.volume.data() + b0;
    __m512 volume = _mm512_setzero_ps();  // largest |v| by lanes
    __m512d size = _mm512_setzero_pd();   // largest |X| of the eight-bar chunks by lanes
    __m512i run = _mm512_set1_epi32(static_cast<int>(total));
    for (int k = 0; k < m; k += 16) {
        const int count = std::min(16, m - k);
        const auto in = static_cast<__mmask16>((1u << count) - 1);
        const Chunk16 q = chunk16_avx512(hi + k, lo + k, cl + k, vo + k, in, volume);
        if (q.proven == 0xffff) {
            // (A masked store is much slower than a whole one.)
            const __m512 t = _mm512_cvtepi32_ps(sums16_avx512(q.whole, run));
            if (count == 16) _mm512_storeu_ps(out + k, t);
            else _mm512_mask_storeu_ps(out + k, in, t);
            continue;
        }
        if (const Halves16 hv = halves16_avx512(hi + k, lo + k, cl + k, vo + k, in); (q.proven | hv.half) == 0xffff) {
            const __m512 t = _mm512_cvtepi32_ps(half_sums16_avx512(q.whole, hv, run));
            if (count == 16) _mm512_storeu_ps(out + k, t);
            else _mm512_mask_storeu_ps(out + k, in, t);
            continue;
        }
        __m512d t = _mm512_cvtepi32_pd(_mm512_castsi512_si256(run));
        for (int j = k; j < k + count; j += 8) {
            const int n = std::min(8, k + count - j);
            const auto in8 = static_cast<__mmask8>((1u << n) - 1);
            const Chunk8 p = chunk_avx512(hi + j, lo + j, cl + j, vo + j, in8, size);
            if (p.guessed == 0xff) _mm256_mask_storeu_ps(out + j, in8, _mm512_cvtpd_ps(sums_avx512(p.whole, t)));
            else steps_avx512(p, n, t, out + j);
        }
        // A NaN or infinite total, or one past 32 bits, goes another way.
        const double after = _mm512_cvtsd_f64(t);
        if (!(std::fabs(after) < 0x1p31)) return false;
        run = _mm512_set1_epi32(static_cast<int>(after));
    }
    if (_mm512_cmp_ps_mask(volume, _mm512_set1_ps(0x1p24f), _CMP_LT_OQ) != 0xffff) return false;
    alignas(64) double largest[8];
    _mm512_store_pd(largest, size);
    double most = _mm512_reduce_max_ps(volume);
    for (const double z : largest) most = z > most || z != z ? z : most;
    const double bound = std::fabs(total) + m * (most + 1);
    if (!(bound < 0x1p31)) return false;
    total = _mm_cvtsi128_si32(_mm512_castsi512_si128(run));
    return true;
}

// The running total over bars from..to as exact_total() gives it, a block at
// a time by Single (sixteen bars at a time in single precision) from a total
// below 2^30, else by Guess (eight bars at a time) where they can.
using BlockTotals = bool (*)(const BarColumns& bars, int b0, int m, double& total, float* out);
template <BlockTotals Single, BlockTotals Guess>
[[gnu::always_inline]] inline double blocks(const BarColumns& bars, int from, int to, double total, float* out) {
    alignas(64) float scratch[kBlock];
    for (int b0 = from; b0 <= to; b0 += kBlock) {
        const int m = std::min(kBlock, to - b0 + 1);
        float* o = out != nullptr ? out + (b0 - from) : scratch;
        if (std::fabs(total) < 0x1p30 && Single(bars, b0, m, total, o)) continue;
        if (!Guess(bars, b0, m, total, o)) total = exact_total(bars, b0, b0 + m - 1, total, o);
    }
    return total;
}

IND_TARGET_AVX512 double blocks_avx512(const BarColumns& bars, int from, int to, double total, float* out) {
    return blocks<single_block_avx512, guess_block_avx512>(bars, from, to, total, out);
}
#endif

#if IND_HAS_WIDE_LANES
// The same blocks on the AVX2 lanes with fused multiply-add: each sixteen
// bars in single precision as two vectors of eight floats, each eight-bar
// chunk of doubles as two vectors of four. The tests and bounds are those of
// the AVX-512 path (chunk16_avx512() has the proof); a chunk that ends the
// block is loaded and stored under a mask.

// Mask of the first `count` of eight 32-bit lanes (all for 8 and more).
[[gnu::always_inline]] IND_TARGET_FUSED inline __m256i first_lanes8(int count) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// Four bars in double precision: chunk_avx512() on four lanes, `guessed` a
// mask of bits 0..3.
struct Chunk4 {
    __m256d term, whole;
    int guessed;
};

[[gnu::always_inline]] IND_TARGET_FUSED inline Chunk4 chunk_avx2(const float* hi, const float* lo, const float* cl,
                                                                 const float* vo, int count, __m256d& size) {
    // Past the block's end bars of all 0 (no range, no move).
    __m128 hf, lf, cf, vf;
    if (count >= 4) {
        hf = _mm_loadu_ps(hi), lf = _mm_loadu_ps(lo), cf = _mm_loadu_ps(cl), vf = _mm_loadu_ps(vo);
    } else {
        const __m128i in = _mm256_castsi256_si128(first_lanes8(count));
        hf = _mm_maskload_ps(hi, in), lf = _mm_maskload_ps(lo, in), cf = _mm_maskload_ps(cl, in);
        vf = _mm_maskload_ps(vo, in);
    }
    const __m256d h = _mm256_cvtps_pd(hf), l = _mm256_cvtps_pd(lf), c = _mm256_cvtps_pd(cf), v = _mm256_cvtps_pd(vf);
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256d r = _mm256_sub_pd(h, l);
    const __m256d a = _mm256_sub_pd(_mm256_sub_pd(c, l), _mm256_sub_pd(h, c));
    // r != 0 (NaN too) as single(r) != 0.
    const __m256d moves = _mm256_cmp_pd(r, _mm256_setzero_pd(), _CMP_NEQ_UQ);
    Chunk4 out;
    out.term = _mm256_and_pd(moves, _mm256_mul_pd(_mm256_div_pd(a, r), v));
    out.whole = _mm256_round_pd(out.term, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    // X - G is exact; an infinite X gives NaN here, which fails the test.
    const __m256d apart = _mm256_andnot_pd(sign, _mm256_sub_pd(out.term, out.whole));
    out.guessed = _mm256_movemask_pd(_mm256_cmp_pd(apart, _mm256_set1_pd(0.5 - 0x1p-12), _CMP_LT_OQ));
    // The largest |X| by lanes (a NaN term is passed over: the maximum
    // takes its second operand where either is NaN).
    size = _mm256_max_pd(_mm256_andnot_pd(sign, out.term), size);
    return out;
}

// sums_avx512() on four lanes.
[[gnu::always_inline]] IND_TARGET_FUSED inline __m256d sums_avx2(__m256d whole, __m256d& run) {
    const __m256d zero = _mm256_setzero_pd();
    __m256d x = _mm256_add_pd(whole, _mm256_blend_pd(_mm256_permute4x64_pd(whole, _MM_SHUFFLE(2, 1, 0, 0)), zero, 1));
    x = _mm256_add_pd(x, _mm256_permute2f128_pd(x, x, 0x08));
    const __m256d moved = _mm256_permute4x64_pd(x, _MM_SHUFFLE(3, 3, 3, 3));
    x = _mm256_add_pd(x, run);
    run = _mm256_add_pd(run, moved);
    return x;
}

// steps_avx512() of four bars.
IND_TARGET_FUSED void steps_avx2(const Chunk4& ch, int count, __m256d& run, float* out) {
    alignas(32) double x[4], g[4];
    _mm256_store_pd(x, ch.term);
    _mm256_store_pd(g, ch.whole);
    double t = _mm256_cvtsd_f64(run);
    for (int j = 0; j < count; ++j) {
        t = ch.guessed & (1 << j) ? t + g[j] : whole_even(t + x[j]);
        out[j] = single_lanes(t);
    }
    run = _mm256_set1_pd(t);
}

// The totals of four guessed bars, or of `count` below four, stored.
[[gnu::always_inline]] IND_TARGET_FUSED inline void put4(const Chunk4& p, int count, __m256d& run, float* out) {
    if (p.guessed != 0xf) {
        steps_avx2(p, std::min(count, 4), run, out);
        return;
    }
    const __m128 t = _mm256_cvtpd_ps(sums_avx2(p.whole, run));
    if (count >= 4) _mm_storeu_ps(out, t);
    else _mm_maskstore_ps(out, _mm256_castsi256_si128(first_lanes8(count)), t);
}

// The largest of the lanes of `size` (NaN: a NaN).
[[gnu::always_inline]] IND_TARGET_FUSED inline double largest4(__m256d size) {
    alignas(32) double largest[4];
    _mm256_store_pd(largest, size);
    double most = 0;
    for (const double z : largest) most = z > most || z != z ? z : most;
    return most;
}

// guess_block_avx512() on the AVX2 lanes.
IND_TARGET_FUSED bool guess_block_avx2(const BarColumns& bars, int b0, int m, double& total, float* out) {
    const float* hi = bars.high.data() + b0;
    const float* lo = bars.low.data() + b0;
    const float* cl = bars.close.data() + b0;
    const float* vo = bars.volume.data() + b0;
    __m256d size = _mm256_setzero_pd();
    __m256d run = _mm256_set1_pd(total);
    int k = 0;
    for (; k + 8 <= m; k += 8) {
        const Chunk4 p = chunk_avx2(hi + k, lo + k, cl + k, vo + k, 4, size);
        const Chunk4 q = chunk_avx2(hi + k + 4, lo + k + 4, cl + k + 4, vo + k + 4, 4, size);
        put4(p, 4, run, out + k);
        put4(q, 4, run, out + k + 4);
    }
    for (; k < m; k += 4) put4(chunk_avx2(hi + k, lo + k, cl + k, vo + k, m - k, size), m - k, run, out + k);
    const double bound = std::fabs(total) + 2 * m * (largest4(size) + 1);
    if (!(bound < 0x1p40)) return false;  // NaN too
    total = _mm256_cvtsd_f64(run);
    return true;
}

// Stores the first `count` of sixteen totals (two vectors of eight).
[[gnu::always_inline]] IND_TARGET_FUSED inline void store16_avx2(float* out, int count, __m256 t0, __m256 t1) {
    if (count == 16) {
        _mm256_storeu_ps(out, t0);
        _mm256_storeu_ps(out + 8, t1);
    } else {
        _mm256_maskstore_ps(out, first_lanes8(count), t0);
        _mm256_maskstore_ps(out + 8, first_lanes8(count - 8), t1);
    }
}

// Eight bars' terms: the range r, the close above the low and below the
// high, their difference a, the divisor (r, or the smallest bound where r is
// less or NaN) and `wild`, whose sign bit is clear where the close lies
// within the range and the low is at least the divisor: the bitwise or of
// c - l and h - c, each negative exactly where its comparison fails (a
// difference of floats has the sign of the exact one, and x - x is +0; a -0
// only makes a bar go the slow way), and of the mask of divisor > l, the two
// compared as 32-bit whole numbers (the order of non-negative floats; a
// negative l, -0 too, lies below the divisor, which is positive, and an
// integer comparison takes no floating-point unit). A NaN among them may
// leave the sign clear, but then a or r is NaN, which fails every test
// after. Past `count` the bars are all 0.
struct Terms8 {
    __m256 v, r, a, divisor, wild;
};

[[gnu::always_inline]] IND_TARGET_FUSED inline Terms8 terms8_avx2(const float* hi, const float* lo, const float* cl,
                                                                  const float* vo, int count) {
    __m256 h, l, c, v;
    if (count >= 8) {
        h = _mm256_loadu_ps(hi), l = _mm256_loadu_ps(lo), c = _mm256_loadu_ps(cl), v = _mm256_loadu_ps(vo);
    } else {
        const __m256i in = first_lanes8(count);
        h = _mm256_maskload_ps(hi, in), l = _mm256_maskload_ps(lo, in), c = _mm256_maskload_ps(cl, in);
        v = _mm256_maskload_ps(vo, in);
    }
    const __m256 r = _mm256_sub_ps(h, l), up = _mm256_sub_ps(c, l), down = _mm256_sub_ps(h, c);
    // The maximum takes the bound where r is NaN, as on the AVX-512 lanes.
    const __m256 divisor = _mm256_max_ps(r, _mm256_set1_ps(0x1p-76f));
    const __m256 wild =
        _mm256_or_ps(_mm256_or_ps(up, down),
                     _mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_castps_si256(divisor), _mm256_castps_si256(l))));
    return {v, r, _mm256_sub_ps(up, down), divisor, wild};
}

// Eight bars in single precision: chunk16_avx512() on eight lanes (its
// proof), `proven` a mask of bits 0..7.
struct Chunk8f {
    __m256i whole;
    int proven;
};

[[gnu::always_inline]] IND_TARGET_FUSED inline Chunk8f chunk8f_avx2(const Terms8& terms, int count, __m256& volume) {
    // Past the block's end bars of all 0, taken as proven (they are not stored).
    const auto [v, r, a, divisor, wild] = terms;
    const __m256 sign = _mm256_set1_ps(-0.0f);
    const __m256 p = _mm256_mul_ps(a, v);
    const __m256 g = _mm256_round_ps(_mm256_div_ps(p, divisor), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m256 e = _mm256_fmsub_ps(a, v, p);
    const __m256 d = _mm256_add_ps(_mm256_fnmadd_ps(g, r, p), e);
    const __m256 margin = _mm256_mul_ps(r, _mm256_set1_ps(0.5f - 0x1p-12f));
    const __m256 fits = _mm256_cmp_ps(_mm256_andnot_ps(sign, d), margin, _CMP_LE_OQ);
    Chunk8f out;
    out.proven = _mm256_movemask_ps(_mm256_andnot_ps(wild, fits)) | (0xff & ~((1 << std::clamp(count, 0, 8)) - 1));
    out.whole = _mm256_cvtps_epi32(g);
    // The largest |v| by lanes (a NaN volume is passed over: it is in no
    // proven bar).
    volume = _mm256_max_ps(_mm256_andnot_ps(sign, v), volume);
    return out;
}

// Running sums of eight 32-bit steps within the vector.
[[gnu::always_inline]] IND_TARGET_FUSED inline __m256i prefix8(__m256i x) {
    x = _mm256_add_epi32(x, _mm256_slli_si256(x, 4));
    x = _mm256_add_epi32(x, _mm256_slli_si256(x, 8));
    // The low half's last sum carried into the high half.
    return _mm256_add_epi32(x, _mm256_shuffle_epi32(_mm256_permute2x128_si256(x, x, 0x08), 0xff));
}

[[gnu::always_inline]] IND_TARGET_FUSED inline __m256i last8(__m256i x) {
    return _mm256_permutevar8x32_epi32(x, _mm256_set1_epi32(7));
}

// b in the lanes whose sign bit of `mask` is set, else a.
[[gnu::always_inline]] IND_TARGET_FUSED inline __m256i pick8(__m256i a, __m256i b, __m256 mask) {
    return _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), mask));
}

// halves16_avx512() on eight lanes (its proof), `bits` a mask of bits 0..7;
// only the sign bit of a lane of `half` is its mask.
struct Halves8 {
    __m256 half;
    __m256i up;
    int bits;
};

[[gnu::always_inline]] IND_TARGET_FUSED inline Halves8 halves8_avx2(const Terms8& terms) {
    const auto [v, r, a, divisor, wild] = terms;
    const __m256 zero = _mm256_setzero_ps(), sign = _mm256_set1_ps(-0.0f);
    const __m256 q = _mm256_div_ps(a, divisor);
    __m256 half = _mm256_andnot_ps(wild, _mm256_cmp_ps(_mm256_fmsub_ps(q, r, a), zero, _CMP_EQ_OQ));
    const __m256 x = _mm256_mul_ps(q, v);
    half = _mm256_and_ps(half, _mm256_cmp_ps(_mm256_fmsub_ps(q, v, x), zero, _CMP_EQ_OQ));
    const __m256 nearest = _mm256_round_ps(x, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    half = _mm256_and_ps(
        half, _mm256_cmp_ps(_mm256_andnot_ps(sign, _mm256_sub_ps(x, nearest)), _mm256_set1_ps(0.5f), _CMP_EQ_OQ));
    Halves8 out;
    out.half = half;
    out.up = _mm256_cvtps_epi32(_mm256_round_ps(x, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC));
    out.bits = _mm256_movemask_ps(half);
    return out;
}

// The totals of sixteen proven bars (two chunks of eight), `count` of them
// stored: the two halves' sums off the chain; the chain is one add.
[[gnu::always_inline]] IND_TARGET_FUSED inline void proven16_avx2(const Chunk8f& p, const Chunk8f& q, int count,
                                                                  __m256i& run, float* out) {
    const __m256i sp = prefix8(p.whole), sq = prefix8(q.whole);
    const __m256i tp = last8(sp);
    const __m256 t0 = _mm256_cvtepi32_ps(_mm256_add_epi32(sp, run));
    const __m256 t1 = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_add_epi32(sq, tp), run));
    run = _mm256_add_epi32(run, _mm256_add_epi32(tp, last8(sq)));
    store16_avx2(out, count, t0, t1);
}

// Whether a block of m bars from the whole total `total` kept within the
// bounds (chunk16_avx512()), given its largest |v| and |X| by lanes; total
// then takes the total `run` after it.
[[gnu::always_inline]] IND_TARGET_FUSED inline bool bounded_avx2(__m256 volume, __m256d size, int m, __m256i run,
                                                                 double& total) {
    if (_mm256_movemask_ps(_mm256_cmp_ps(volume, _mm256_set1_ps(0x1p24f), _CMP_LT_OQ)) != 0xff) return false;
    alignas(32) float volumes[8];
    _mm256_store_ps(volumes, volume);
    double most = largest4(size);
    for (const float z : volumes) most = z > most ? z : most;
    const double bound = std::fabs(total) + m * (most + 1);
    if (!(bound < 0x1p31)) return false;
    total = _mm256_cvtsi256_si32(run);
    return true;
}

// Eight bars each proven or a half, `count` of them stored, from the total
// `run` (in every lane), which they move on (half_sums16_avx512() on eight
// lanes): run + U - D, D the odd moves so far. The first half's, odd = (run +
// U[j1]) & 1, is the one that reads the total before; a later half's move is
// odd where its U and the U of the half before differ in parity, which the
// parities of U give without a store and a load on the chain.
[[gnu::always_inline]] IND_TARGET_FUSED inline void half_sums8_avx2(__m256i step, int bits, int count, __m256i& run,
                                                                    float* out) {
    const __m256i u = prefix8(step);
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i t = _mm256_add_epi32(run, u);
    if (bits != 0) {
        const auto parity = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_slli_epi32(u, 31))));
        const int j1 = __builtin_ctz(static_cast<unsigned>(bits));
        const __m256i odd = _mm256_and_si256(_mm256_xor_si256(run, _mm256_set1_epi32(static_cast<int>(parity >> j1))),
                                             _mm256_set1_epi32(1));
        t = _mm256_sub_epi32(t, _mm256_and_si256(odd, _mm256_cmpgt_epi32(lane, _mm256_set1_epi32(j1 - 1))));
        unsigned before = parity >> j1;
        for (unsigned rest = static_cast<unsigned>(bits) & (bits - 1); rest != 0; rest &= rest - 1) {
            const int j = __builtin_ctz(rest);
            const int moves = static_cast<int>((parity >> j ^ before) & 1);
            t = _mm256_sub_epi32(
                t, _mm256_and_si256(_mm256_set1_epi32(moves), _mm256_cmpgt_epi32(lane, _mm256_set1_epi32(j - 1))));
            before = parity >> j;
        }
    }
    const __m256 f = _mm256_cvtepi32_ps(t);
    if (count >= 8) _mm256_storeu_ps(out, f);
    else _mm256_maskstore_ps(out, first_lanes8(count), f);
    run = last8(t);
}

// single_block_avx2() from bar k of the block on, from the total `run` and
// the largest |v| so far: eight bars a round, each proven or a half through
// half_sums8_avx2(), any other eight through the four-bar chunks of doubles.
// A loop of its own, so that the loop over blocks whose every bar is proven
// keeps its registers and its shape; eight bars a round rather than sixteen,
// so that its values stay in registers and a round with a half redoes the
// terms of eight bars only.
[[gnu::noinline]] IND_TARGET_FUSED bool mixed_block_avx2(const BarColumns& bars, int b0, int m, int k, __m256i run,
                                                         __m256 volume, double& total, float* out) {
    const float* hi = bars.high.data() + b0;
    const float* lo = bars.low.data() + b0;
    const float* cl = bars.close.data() + b0;
    const float* vo = bars.volume.data() + b0;
    __m256d size = _mm256_setzero_pd();  // largest |X| of the four-bar chunks by lanes
    for (; k < m; k += 8) {
        const int count = std::min(8, m - k);
        const Terms8 tp = terms8_avx2(hi + k, lo + k, cl + k, vo + k, count);
        const Chunk8f p = chunk8f_avx2(tp, count, volume);
        if (p.proven == 0xff) {
            half_sums8_avx2(p.whole, 0, count, run, out + k);
            continue;
        }
        const Halves8 hp = halves8_avx2(tp);
        if ((p.proven | hp.bits) == 0xff) {
            half_sums8_avx2(pick8(p.whole, hp.up, hp.half), hp.bits, count, run, out + k);
            continue;
        }
        __m256d t = _mm256_set1_pd(static_cast<double>(_mm256_cvtsi256_si32(run)));
        for (int j = k; j < k + count; j += 4) {
            const int n = k + count - j;
            put4(chunk_avx2(hi + j, lo + j, cl + j, vo + j, n, size), n, t, out + j);
        }
        // A NaN or infinite total, or one past 32 bits, goes another way.
        const double after = _mm256_cvtsd_f64(t);
        if (!(std::fabs(after) < 0x1p31)) return false;
        run = _mm256_set1_epi32(static_cast<int>(after));
    }
    return bounded_avx2(volume, size, m, run, total);
}

// single_block_avx512() on the AVX2 lanes: sixteen bars a round as two
// chunks of eight floats, until sixteen with one not proven hand the rest of
// the block to mixed_block_avx2().
IND_TARGET_FUSED bool single_block_avx2(const BarColumns& bars, int b0, int m, double& total, float* out) {
    const float* hi = bars.high.data() + b0;
    const float* lo = bars.low.data() + b0;
    const float* cl = bars.close.data() + b0;
    const float* vo = bars.volume.data() + b0;
    __m256 volume = _mm256_setzero_ps();  // largest |v| by lanes
    __m256i run = _mm256_set1_epi32(static_cast<int>(total));
    for (int k = 0; k < m; k += 16) {
        const int count = std::min(16, m - k);
        const Chunk8f p = chunk8f_avx2(terms8_avx2(hi + k, lo + k, cl + k, vo + k, count), count, volume);
        const Chunk8f q =
            chunk8f_avx2(terms8_avx2(hi + k + 8, lo + k + 8, cl + k + 8, vo + k + 8, count - 8), count - 8, volume);
        if ((p.proven & q.proven) != 0xff) return mixed_block_avx2(bars, b0, m, k, run, volume, total, out);
        proven16_avx2(p, q, count, run, out + k);
    }
    return bounded_avx2(volume, _mm256_setzero_pd(), m, run, total);
}

IND_TARGET_FUSED double blocks_avx2(const BarColumns& bars, int from, int to, double total, float* out) {
    return blocks<single_block_avx2, guess_block_avx2>(bars, from, to, total, out);
}
#endif

double run_total(const BarColumns& bars, int from, int to, double total, float* out) {
#if IND_HAS_WIDE_LANES
    if (kernel_lanes() == Lanes::avx512) return blocks_avx512(bars, from, to, total, out);
    if (fused_path()) return blocks_avx2(bars, from, to, total, out);
#endif
    return exact_total(bars, from, to, total, out);
}

}  // namespace

int obv_lookback(const ObvParams&) { return 0; }

ObvSeries obv(const BarColumns& bars, int first, int last, const ObvParams& p) {
    ObvSeries out;
    out.first = std::max(first, p.lowest);
    last = std::min(last, bars.size() - 1);
    if (out.first > last) return out;
    double total = run_total(bars, p.lowest, out.first - 1, 0.0, nullptr);
    // The values are made a part at a time on the stack and appended, so the
    // vector is not cleared before they are written.
    out.obv.reserve(static_cast<std::size_t>(last - out.first + 1));
    alignas(64) float part[kPart];
    for (int b = out.first; b <= last; b += kPart) {
        const int e = std::min(last, b + kPart - 1);
        total = run_total(bars, b, e, total, part);
        out.obv.insert(out.obv.end(), part, part + (e - b + 1));
    }
    return out;
}

}  // namespace ind
