#include "indicators/dmi.h"

#include <algorithm>
#include <cmath>
#include <bit>
#include <cstdint>
#include <cstring>

#include "indicators/average_chain.h"
#include "indicators/fused_path.h"
#include "indicators/single.h"

namespace ind {

DirectionalMove directional_move(const BarColumns& bars, int b) {
    const auto at = [](std::span<const float> c, int i) { return c[static_cast<std::size_t>(i)]; };
    const float high = at(bars.high, b), low = at(bars.low, b), prev_close = at(bars.close, b - 1);
    const float up = std::max(single(double(high) - at(bars.high, b - 1)), 0.0f);
    const float down = std::max(single(double(at(bars.low, b - 1)) - low), 0.0f);
    DirectionalMove m;
    m.plus = up < down ? 0.0f : up;
    m.minus = down < m.plus ? 0.0f : down;
    m.tr = single(double(high) - low);
    m.tr = std::max(m.tr, single(std::fabs(double(high) - prev_close)));
    m.tr = std::max(m.tr, single(std::fabs(double(low) - prev_close)));
    return m;
}

namespace {

// Bars of one block of the series.
constexpr int kBlock = 256;

// directional_move() of the bars b0 + k0 .. b0 + m - 1 into plus, minus and
// tr at k, many bars side by side. A difference of two floats worked out in
// double precision and rounded to a float is the float difference (double
// precision has more than twice the digits and two more, so the second
// rounding changes nothing; a difference below the normal floats is exact;
// a NaN passes on as the same float), so the differences are taken in single
// precision, eight bars to a vector.
void moves(const BarColumns& bars, int b0, int k0, int m, float* plus, float* minus, float* tr) {
    const float* hi = bars.high.data() + b0;
    const float* lo = bars.low.data() + b0;
    const float* cl = bars.close.data() + b0;
    for (int k = k0; k < m; ++k) {
        const float up0 = hi[k] - hi[k - 1];
        const float down0 = lo[k - 1] - lo[k];
        const float up = up0 < 0.0f ? 0.0f : up0;  // std::max(x, 0), -0 and NaN kept
        const float down = down0 < 0.0f ? 0.0f : down0;
        plus[k] = up < down ? 0.0f : up;
        minus[k] = down < plus[k] ? 0.0f : down;
        const float range = hi[k] - lo[k];
        const float to_high = std::fabs(hi[k] - cl[k - 1]);
        const float to_low = std::fabs(lo[k] - cl[k - 1]);
        const float t = range < to_high ? to_high : range;
        tr[k] = t < to_low ? to_low : t;
    }
}

// +DI, -DI and DX of m rows from the rows' sums.
[[gnu::always_inline]] inline void indexes(const float* pj, const float* mj, const float* tj, int m, float* pdi,
                                           float* mdi, float* dxo) {
    float value[kBlock], sum[kBlock];
    for (int j = 0; j < m; ++j) value[j] = single_lanes(double(pj[j]) / tj[j] * 100);
    for (int j = 0; j < m; ++j) pdi[j] = tj[j] == 0 ? 0.0f : value[j];
    for (int j = 0; j < m; ++j) value[j] = single_lanes(double(mj[j]) / tj[j] * 100);
    for (int j = 0; j < m; ++j) mdi[j] = tj[j] == 0 ? 0.0f : value[j];
    for (int j = 0; j < m; ++j) {
        const double both = double(pdi[j]) + mdi[j];
        value[j] = single_lanes(std::fabs(double(pdi[j]) - mdi[j]) / both * 100);
        sum[j] = single_lanes(both);  // two floats add to 0 or to at least the least float
    }
    for (int j = 0; j < m; ++j) dxo[j] = sum[j] == 0 ? 0.0f : value[j];
}

// The rows of out (sized) from the seed row's sums.
template <bool kFused>
[[gnu::always_inline]] inline void dmi_rows(const BarColumns& bars, const DmiParams& p, float sp, float sm, float st,
                                            int last, DmiSeries& out) {
    const float adx = p.adx_seed.value_or(0);
    // Block by block: the bars' moves side by side; the three sums in a
    // chain of guesses, each checked on the way (a guess not sure is taken
    // by the rule), kept as doubles with their signs at hand; the indexes
    // side by side. ADX runs in a chain as the sums, a block behind them and
    // in the same loop, so that the two chains run side by side.
    const AverageChain step(p.n);
    using Sign = std::uint32_t;
    double spd = sp, smd = sm, std_ = st, adxd = adx;
    Sign sp_sign = AverageChain::sign_bit(sp), sm_sign = AverageChain::sign_bit(sm),
         st_sign = AverageChain::sign_bit(st), adx_sign = AverageChain::sign_bit(adx);
    float plus[kBlock], minus[kBlock], tr[kBlock], ps[kBlock + 1], ms[kBlock + 1], ts[kBlock + 1];
    double plus_part[kBlock], minus_part[kBlock], tr_part[kBlock], dx_part[kBlock];
    // ps[k + 1] and the others: the sums after bar b0 + k, ps[0] the sums
    // before the block.
    const auto sums_step = [&](int k) __attribute__((always_inline)) {
        ps[k + 1] = step.carried_step<kFused>(spd, sp_sign, plus[k], AverageChain::sign_bit(plus[k]), plus_part[k]);
        ms[k + 1] = step.carried_step<kFused>(smd, sm_sign, minus[k], AverageChain::sign_bit(minus[k]), minus_part[k]);
        ts[k + 1] = step.carried_step<kFused>(std_, st_sign, tr[k], AverageChain::sign_bit(tr[k]), tr_part[k]);
    };
    const float* dx = out.dx.data();
    float* ax = out.adx.data();
    std::size_t parts_r0 = 0;  // the row of dx_part[0]
    const auto adx_step = [&](std::size_t r) __attribute__((always_inline)) {
        ax[r] = step.carried_step<kFused>(adxd, adx_sign, dx[r], AverageChain::sign_bit(dx[r]), dx_part[r - parts_r0]);
    };
    // The same steps for a block whose moves (and the DX of the rows ADX
    // takes) all have their sign bits clear, every chain's value too at its
    // start: a value and a part of such numbers step to no negative and no
    // -0, so the signs of a value and of its x never differ and the steps
    // need not follow them (a NaN, whatever its sign, is no normal float's
    // size and goes to the rule as before). The signs' chain from step to
    // step is gone.
    const auto unsigned_step = [&](double& a, float x, double part) __attribute__((always_inline)) {
        Sign a_sign = 0;
        return step.carried_step<kFused>(a, a_sign, x, 0, part);
    };
    // The sign bits of dx_part's rows, or'ed.
    std::uint32_t dx_signs = 0;
    std::size_t behind = 0, behind_end = 0;  // the rows ADX has yet to take
    for (int b0 = out.first; b0 <= last; b0 += kBlock) {
        const int m = std::min(kBlock, last - b0 + 1);
        const int k0 = b0 == out.first ? 1 : 0;  // the seed row has its sums
        moves(bars, b0, k0, m, plus, minus, tr);
        std::uint32_t move_signs = 0;
        for (int k = k0; k < m; ++k) {
            plus_part[k] = step.part(plus[k]);
            minus_part[k] = step.part(minus[k]);
            tr_part[k] = step.part(tr[k]);
            move_signs |= std::bit_cast<std::uint32_t>(plus[k]) | std::bit_cast<std::uint32_t>(minus[k]) |
                          std::bit_cast<std::uint32_t>(tr[k]);
        }
        ps[k0] = sp;
        ms[k0] = sm;
        ts[k0] = st;
        int k = k0;
        if (((move_signs | dx_signs) >> 31 | sp_sign | sm_sign | st_sign | adx_sign) == 0) {
            for (; k < m && behind < behind_end; ++k, ++behind) {
                ps[k + 1] = unsigned_step(spd, plus[k], plus_part[k]);
                ms[k + 1] = unsigned_step(smd, minus[k], minus_part[k]);
                ts[k + 1] = unsigned_step(std_, tr[k], tr_part[k]);
                ax[behind] = unsigned_step(adxd, dx[behind], dx_part[behind - parts_r0]);
            }
            // Each chain's sign as the steps keep it: its value's.
            sp_sign = AverageChain::sign_bit(static_cast<float>(spd));
            sm_sign = AverageChain::sign_bit(static_cast<float>(smd));
            st_sign = AverageChain::sign_bit(static_cast<float>(std_));
            adx_sign = AverageChain::sign_bit(static_cast<float>(adxd));
        }
        for (; k < m && behind < behind_end; ++k, ++behind) {
            sums_step(k);
            adx_step(behind);
        }
        for (; k < m; ++k) sums_step(k);
        for (; behind < behind_end; ++behind) adx_step(behind);
        sp = ps[m];
        sm = ms[m];
        st = ts[m];
        const auto r0 = static_cast<std::size_t>(b0 - out.first);
        float* pdi = out.plus_di.data() + r0;
        float* mdi = out.minus_di.data() + r0;
        float* dxo = out.dx.data() + r0;
        indexes(ps + 1, ms + 1, ts + 1, m, pdi, mdi, dxo);
        dx_signs = 0;
        for (int j = 0; j < m; ++j) {
            dx_part[j] = step.part(dxo[j]);
            dx_signs |= std::bit_cast<std::uint32_t>(dxo[j]);
        }
        parts_r0 = r0;
        if (r0 == 0 && !p.adx_seed) {
            adxd = ax[0] = dx[0];
            adx_sign = AverageChain::sign_bit(dx[0]);
            behind = 1;
        }
        behind_end = r0 + static_cast<std::size_t>(m);
    }
    for (; behind < behind_end; ++behind) adx_step(behind);
}

#if IND_HAS_WIDE_LANES
// The fused path: the four chains (the three sums, and ADX two blocks behind
// them) side by side in one vector of doubles, each step a fused guess
// snapped to a float's precision (AverageChain::snapped) with no test on the
// chain, and checked by its bits beside it, four chains at a time. A guess
// of a normal float's size and the sign of its chain's value and x that is
// not next to a tie between two floats rounds as the rule does. The guess
// lies within 11 steps of the rule's quotient, so where that quotient is a
// tie exactly (the numerator is the tie times n: common with prices) the
// guess is next to it and snaps to the tie's even float, the rule's value.
//
// Why 11 (steps: units in the last place of the guess, a double). Let S =
// (keep a + weight x) / n exactly, u = 2^-53, and a and x of one sign:
// - The rule: keep a and weight x are exact (a float times a whole number
//   below 2^29 has at most 53 bits), their sum is one rounding and the
//   quotient a second, so |Q - S| <= (2u + u^2) S.
// - The guess a scale + part: scale = keep / n and weight / n are rounded,
//   part = x (weight / n) once more, a scale once more where it is not
//   fused, and the sum once. Each of the two terms carries at most three
//   roundings, and as they have one sign the sum's relative error is at
//   most the larger of theirs: |G - S| <= (3u + 3u^2 + u^3) S.
// - So |G - Q| < 5.0001 u S. For S in [2^e, 2^(e+1)), u S is below 2^(e-52),
//   the last place of that binade: G lies within 5 of its steps of Q, or
//   within 10 where G lies in the binade below (its steps half as large).
// A guess 16 steps or more from a tie thus has the rule's quotient on the
// same side of that tie and of no other (the ties nearest a binade's edge
// lie 2^27 steps from it), and both round to one float; a quotient that is
// the tie itself has its guess within 10 steps, which the snap to the
// nearest multiple of 32 steps puts on the tie. Where the signs differ the
// terms may cancel and no such bound holds: those steps take the rule.
// A chain with any other step takes that step and its block's later ones
// again by the checked step (AverageChain::carried_step). The block before's
// +DI, -DI and DX are worked out in the same loop as the steps, so that
// their divisions fill the time the chains wait on each step.

// Steps a block of the four chains takes, padded to whole groups of four.
constexpr int kSteps = kBlock + 4;

struct LaneSteps {
    alignas(32) double value[kSteps + 1][4];  // the values before the block, then after each step
};

[[gnu::always_inline]] IND_TARGET_FUSED inline __m256d snap4(__m256d guess) {
    const __m256i g = _mm256_castpd_si256(guess);
    const __m256i odd = _mm256_and_si256(_mm256_srli_epi64(g, 24), _mm256_set1_epi64x(32));
    const __m256i up = _mm256_add_epi64(_mm256_add_epi64(g, _mm256_set1_epi64x((1 << 28) - 16)), odd);
    return _mm256_castsi256_pd(_mm256_and_si256(up, _mm256_set1_epi64x(~0x1fffffffLL)));
}

// The constants of the checks.
struct LaneChecks {
    __m256d scale, inv, keep, n;
};

// Masks of the steps from `prev` whose guess is not next to a tie between
// two floats, or next to one that is the rule's quotient (the numerator is
// the tie times n).
[[gnu::always_inline]] IND_TARGET_FUSED inline __m256d sure_of_ties4(__m256d prev, __m256d guess, __m256d x,
                                                                     const LaneChecks& k) {
    const __m256i g = _mm256_castpd_si256(guess);
    const __m256i low =
        _mm256_and_si256(_mm256_add_epi64(g, _mm256_set1_epi64x(16 - (1 << 28))), _mm256_set1_epi64x(0x1fffffff));
    const __m256i far = _mm256_cmpgt_epi64(low, _mm256_set1_epi64x(32));
    const __m256d tie = _mm256_castsi256_pd(
        _mm256_or_si256(_mm256_and_si256(g, _mm256_set1_epi64x(~0x1fffffffLL)), _mm256_set1_epi64x(1 << 28)));
    // keep (below 2^28) times a float needs at most 52 bits: the product is
    // exact, so the fused sum is the numerator the rule adds.
    const __m256d exact = _mm256_cmp_pd(_mm256_fmadd_pd(k.keep, prev, x), _mm256_mul_pd(tie, k.n), _CMP_EQ_OQ);
    return _mm256_or_pd(_mm256_castsi256_pd(far), exact);
}

// Masks of the steps from `prev` to the snapped value of `guess` that are
// sure to be the rule's where the signs of the value before and of x agree
// (the sign bits of prev ^ x): a guess inside 2^-126 .. 2^127 (not below the
// normal floats, nor where the snapped value could round past the largest
// float) and sure of ties.
[[gnu::always_inline]] IND_TARGET_FUSED inline __m256d sure4(__m256d prev, __m256d guess, __m256d x,
                                                             const LaneChecks& k) {
    const __m256i g = _mm256_castpd_si256(guess);
    // The exponent inside 897 .. 1149, as a signed test of the shifted bits.
    const __m256i e = _mm256_add_epi64(
        _mm256_slli_epi64(g, 1), _mm256_set1_epi64x(static_cast<long long>(0x8000000000000000ULL - (897ULL << 53))));
    const __m256i normal =
        _mm256_cmpgt_epi64(_mm256_set1_epi64x(static_cast<long long>((253ULL << 53) - 0x8000000000000000ULL)), e);
    return _mm256_and_pd(sure_of_ties4(prev, guess, x, k), _mm256_castsi256_pd(normal));
}

[[gnu::always_inline]] IND_TARGET_FUSED inline __m256d guess4(__m256d a, __m256d x, const LaneChecks& k) {
    return _mm256_fmadd_pd(a, k.scale, _mm256_mul_pd(x, k.inv));
}

// +DI and -DI (indexes()) of four rows whose sums are the first three
// doubles of each of rows[0..3].
[[gnu::always_inline]] IND_TARGET_FUSED inline void di4(const double (*rows)[4], float* pdi, float* mdi) {
    const __m256d r0 = _mm256_load_pd(rows[0]), r1 = _mm256_load_pd(rows[1]);
    const __m256d r2 = _mm256_load_pd(rows[2]), r3 = _mm256_load_pd(rows[3]);
    const __m256d pt01 = _mm256_unpacklo_pd(r0, r1), pt23 = _mm256_unpacklo_pd(r2, r3);
    const __m256d m01 = _mm256_unpackhi_pd(r0, r1), m23 = _mm256_unpackhi_pd(r2, r3);
    const __m256d p = _mm256_permute2f128_pd(pt01, pt23, 0x20);
    const __m256d t = _mm256_permute2f128_pd(pt01, pt23, 0x31);
    const __m256d m = _mm256_permute2f128_pd(m01, m23, 0x20);
    const __m256d hundred = _mm256_set1_pd(100);
    const __m128 tz = _mm_cmpeq_ps(_mm256_cvtpd_ps(t), _mm_setzero_ps());
    _mm_storeu_ps(pdi, _mm_andnot_ps(tz, _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_div_pd(p, t), hundred))));
    _mm_storeu_ps(mdi, _mm_andnot_ps(tz, _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_div_pd(m, t), hundred))));
}

// DX (indexes()) of four rows from their +DI and -DI.
[[gnu::always_inline]] IND_TARGET_FUSED inline void dx4(const float* pdi, const float* mdi, float* dxo) {
    const __m256d pw = _mm256_cvtps_pd(_mm_loadu_ps(pdi)), mw = _mm256_cvtps_pd(_mm_loadu_ps(mdi));
    const __m256d both = _mm256_add_pd(pw, mw);
    const __m256d dist =
        _mm256_and_pd(_mm256_sub_pd(pw, mw), _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL)));
    const __m128 value = _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_div_pd(dist, both), _mm256_set1_pd(100)));
    const __m128 sum_zero = _mm_cmpeq_ps(_mm256_cvtpd_ps(both), _mm_setzero_ps());
    _mm_storeu_ps(dxo, _mm_andnot_ps(sum_zero, value));
}

// A block's rows whose +DI, -DI and DX are yet to be worked out: row j's
// sums at rows[j], out's row r0 + j.
struct PendingRows {
    const double (*rows)[4] = nullptr;
    std::size_t r0 = 0;
    int m = 0;
};

// The pending rows' indexes that are left: +DI and -DI from row di on, DX
// from row dx on (dx <= di, both whole fours).
[[gnu::always_inline]] IND_TARGET_FUSED inline void pending_rest(const PendingRows& pend, int di, int dx,
                                                                 DmiSeries& out) {
    float* pdi = out.plus_di.data() + pend.r0;
    float* mdi = out.minus_di.data() + pend.r0;
    float* dxo = out.dx.data() + pend.r0;
    for (; di + 4 <= pend.m; di += 4) di4(pend.rows + di, pdi + di, mdi + di);
    for (; dx < di; dx += 4) dx4(pdi + dx, mdi + dx, dxo + dx);
    if (di < pend.m) {
        const auto left = static_cast<std::size_t>(pend.m - di);
        alignas(32) double rows[4][4] = {};
        float tp[4], tm[4], td[4];
        std::memcpy(rows, pend.rows + di, sizeof rows[0] * left);
        di4(rows, tp, tm);
        dx4(tp, tm, td);
        std::copy_n(tp, left, pdi + di);
        std::copy_n(tm, left, mdi + di);
        std::copy_n(td, left, dxo + di);
    }
}

// Steps 0..count of the four chains from `start`, their x at xs[c] (count
// rounded up to a whole group of four readable, the steps past a chain's own
// count of no matter): start into s.value[0] and the values after step j
// into s.value[j + 1], each chain's last value into start. counts: each
// chain's steps. kPlain: every x and start value a finite float with its
// sign bit clear, so that every guess is too (or is infinite past the
// largest double): the checks of the signs and sizes come down to the least
// and greatest guess of each chain. The pending rows' indexes are worked out
// beside the steps.
template <bool kPlain>
[[gnu::always_inline]] IND_TARGET_FUSED inline void lane_steps(const AverageChain& step, LaneSteps& s,
                                                               const float* const (&xs)[4], int count,
                                                               const int (&counts)[4], double (&start)[4],
                                                               const LaneChecks& k, const PendingRows& pend,
                                                               DmiSeries& out) {
    float* pdi = out.plus_di.data() + pend.r0;
    float* mdi = out.minus_di.data() + pend.r0;
    float* dxo = out.dx.data() + pend.r0;
    const int beside = std::min((count + 3) / 4 * 4, pend.m / 4 * 4);  // +DI and -DI in the loop
    const __m256d first = _mm256_load_pd(start);
    _mm256_store_pd(s.value[0], first);
    __m256d a = first;
    __m256d sure = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    __m256d signs = _mm256_setzero_pd();
    __m256d least = _mm256_set1_pd(INFINITY), greatest = _mm256_setzero_pd();
    for (int j = 0; j < count; j += 4) {
        __m128 x0 = _mm_loadu_ps(xs[0] + j), x1 = _mm_loadu_ps(xs[1] + j), x2 = _mm_loadu_ps(xs[2] + j),
               x3 = _mm_loadu_ps(xs[3] + j);
        _MM_TRANSPOSE4_PS(x0, x1, x2, x3);
        int i = j;
        for (const __m128 x4 : {x0, x1, x2, x3}) {
            const __m256d x = _mm256_cvtps_pd(x4);
            const __m256d g = guess4(a, x, k);
            const __m256d v = snap4(g);
            _mm256_store_pd(s.value[++i], v);
            if constexpr (kPlain) {
                sure = _mm256_and_pd(sure, sure_of_ties4(a, g, x, k));
                least = _mm256_min_pd(least, g);
                greatest = _mm256_max_pd(greatest, g);
            } else {
                sure = _mm256_and_pd(sure, sure4(a, g, x, k));
                signs = _mm256_or_pd(signs, _mm256_xor_pd(a, x));
            }
            a = v;
        }
        // +DI and -DI of four pending rows, and DX of the four before them.
        if (j < beside) di4(pend.rows + j, pdi + j, mdi + j);
        if (j >= 4 && j <= beside) dx4(pdi + j - 4, mdi + j - 4, dxo + j - 4);
    }
    pending_rest(pend, beside, count > 0 ? std::min((count + 3) / 4 * 4 - 4, beside) : 0, out);
    int lanes = ~_mm256_movemask_pd(sure) | _mm256_movemask_pd(signs);
    if constexpr (kPlain) {
        lanes |= _mm256_movemask_pd(_mm256_cmp_pd(least, _mm256_set1_pd(0x1p-126), _CMP_LT_OQ)) |
                 _mm256_movemask_pd(_mm256_cmp_pd(greatest, _mm256_set1_pd(0x1p127), _CMP_GE_OQ));
    }
    lanes &= 0xf;
    while (lanes != 0) {
        const int c = std::countr_zero(static_cast<unsigned>(lanes));
        lanes &= lanes - 1;
        // The chain's first step not sure, and from there the checked step.
        int j = 0;
        for (; j < counts[c]; ++j) {
            const __m256d prev = _mm256_load_pd(s.value[j]);
            const __m256d x = _mm256_cvtps_pd(_mm_setr_ps(xs[0][j], xs[1][j], xs[2][j], xs[3][j]));
            const int off =
                ~_mm256_movemask_pd(sure4(prev, guess4(prev, x, k), x, k)) | _mm256_movemask_pd(_mm256_xor_pd(prev, x));
            if ((off >> c & 1) != 0) break;
        }
        if (j == counts[c]) continue;
        double v = s.value[j][c];
        std::uint32_t v_sign = AverageChain::sign_bit(static_cast<float>(v));
        for (; j < counts[c]; ++j) {
            const float x = xs[c][j];
            s.value[j + 1][c] = step.carried_step<true>(v, v_sign, x, AverageChain::sign_bit(x), step.part(x));
        }
    }
    for (int c = 0; c < 4; ++c) start[c] = s.value[counts[c]][c];
}

// The greatest bits of x[0..count) as unsigned numbers (count a whole
// number of eights readable).
[[gnu::always_inline]] IND_TARGET_FUSED inline __m256i greatest_bits(const float* x, int count, __m256i bits) {
    for (int j = 0; j < count; j += 8) {
        bits = _mm256_max_epu32(bits, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + j)));
    }
    return bits;
}

IND_TARGET_FUSED void dmi_rows_wide(const BarColumns& bars, const DmiParams& p, float sp, float sm, float st, int last,
                                    DmiSeries& out) {
    const AverageChain step(p.n);
    const int n = p.n;
    const LaneChecks k{_mm256_set1_pd(double(n - 1) / n), _mm256_set1_pd(1.0 / n), _mm256_set1_pd(n - 1),
                       _mm256_set1_pd(n)};
    // The chains' values: +DM, -DM and TR sums, ADX.
    alignas(32) double chain[4] = {sp, sm, st, p.adx_seed.value_or(0)};
    LaneSteps values[2];
    float plus[kSteps + 8], minus[kSteps + 8], tr[kSteps + 8], dxs[kSteps + 8];
    const float* dx = out.dx.data();
    float* ax = out.adx.data();
    // The block before's rows, their indexes worked out beside this block's
    // steps; ADX takes them in the block after, two blocks behind the sums.
    PendingRows pend;
    std::size_t behind = 0, behind_end = 0;  // the rows ADX takes in this block
    for (int b0 = out.first, block = 0;; b0 += kBlock, ++block) {
        const int m = b0 <= last ? std::min(kBlock, last - b0 + 1) : 0;
        const int k0 = b0 == out.first ? 1 : 0;  // the seed row has its sums
        const int sums = std::max(m - k0, 0);
        const int adx_steps = static_cast<int>(behind_end - behind);
        if (m == 0 && adx_steps == 0 && pend.m == 0) break;
        if (m > 0) moves(bars, b0, k0, m, plus, minus, tr);
        const int count = std::max(sums, adx_steps);
        for (int i = k0 + sums; i < k0 + count + 8; ++i) plus[i] = minus[i] = tr[i] = 0;
        std::copy_n(dx + behind, adx_steps, dxs);
        std::fill(dxs + adx_steps, dxs + count + 8, 0.0f);
        const int counts[4] = {sums, sums, sums, adx_steps};
        const float* const xs[4] = {plus + k0, minus + k0, tr + k0, dxs};
        // Every x and chain value finite with its sign bit clear: the
        // plain checks.
        __m256i bits = _mm256_setzero_si256();
        for (const float* x : xs) bits = greatest_bits(x, count, bits);
        std::uint32_t greatest = 0;
        alignas(32) std::uint32_t lane_bits[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lane_bits), bits);
        for (const std::uint32_t b : lane_bits) greatest = std::max(greatest, b);
        for (const double c : chain) greatest = std::max(greatest, std::bit_cast<std::uint32_t>(static_cast<float>(c)));
        LaneSteps& s = values[block & 1];
        if (greatest < 0x7f800000u) lane_steps<true>(step, s, xs, count, counts, chain, k, pend, out);
        else lane_steps<false>(step, s, xs, count, counts, chain, k, pend, out);
        for (int j = 0; j < adx_steps; ++j) ax[behind + static_cast<std::size_t>(j)] = single_lanes(s.value[j + 1][3]);
        // The pending rows have their DX: ADX takes them next.
        behind = behind_end;
        if (pend.m > 0) {
            if (pend.r0 == 0 && !p.adx_seed) {
                ax[0] = dx[0];
                chain[3] = dx[0];
                behind = 1;
            }
            behind_end = pend.r0 + static_cast<std::size_t>(pend.m);
        }
        // Row j's sums at s.value[j + 1 - k0].
        pend = m > 0 ? PendingRows{s.value + 1 - k0, static_cast<std::size_t>(b0 - out.first), m} : PendingRows{};
    }
}
#endif

}  // namespace

int dmi_lookback(const DmiParams&) { return 1; }

DmiSeries dmi(const BarColumns& bars, int first, int last, const DmiParams& p) {
    DmiSeries out;
    const int n = p.n;
    first = std::max(first, dmi_lookback(p));
    last = std::min(last, bars.size() - 1);
    const int seed_bars = p.seed_bars < 0 ? n - 1 : p.seed_bars;
    out.first = first + seed_bars - 1;
    if (n < 1 || out.first < first - 1 || out.first > last) return out;
    // The seed: seed_bars bars summed, divided by n.
    float sp = 0, sm = 0, st = 0;
    for (int b = first; b <= out.first; ++b) {
        const DirectionalMove m = directional_move(bars, b);
        sp = single(double(sp) + m.plus);
        sm = single(double(sm) + m.minus);
        st = single(double(st) + m.tr);
    }
    sp = single(double(sp) / n);
    sm = single(double(sm) / n);
    st = single(double(st) / n);
    const auto rows = static_cast<std::size_t>(last - out.first + 1);
    out.plus_di.resize(rows);
    out.minus_di.resize(rows);
    out.adx.resize(rows);
    out.dx.resize(rows);
#if IND_HAS_WIDE_LANES
    // A tie times n beyond a double's digits: the chains of the other path.
    if (fused_path() && n < (1 << 28)) {
        dmi_rows_wide(bars, p, sp, sm, st, last, out);
        return out;
    }
#endif
    dmi_rows<false>(bars, p, sp, sm, st, last, out);
    return out;
}

}  // namespace ind
