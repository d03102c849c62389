#pragma once
// Rows of floats turned into lanes, eight at a time, for the kernels that
// walk eight stretches of one series side by side (one in each lane of an
// AVX2 vector).

#include <algorithm>

#include "indicators/simd_lanes.h"

#if IND_HAS_WIDE_LANES
#include <immintrin.h>

namespace ind {

// Eight vectors of eight floats transposed in place: r[j][i] takes r[i][j].
__attribute__((target("avx2"), always_inline)) inline void transpose8(__m256 (&r)[8]) {
    const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]), t1 = _mm256_unpackhi_ps(r[0], r[1]);
    const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]), t3 = _mm256_unpackhi_ps(r[2], r[3]);
    const __m256 t4 = _mm256_unpacklo_ps(r[4], r[5]), t5 = _mm256_unpackhi_ps(r[4], r[5]);
    const __m256 t6 = _mm256_unpacklo_ps(r[6], r[7]), t7 = _mm256_unpackhi_ps(r[6], r[7]);
    const __m256 u0 = _mm256_shuffle_ps(t0, t2, 0x44), u1 = _mm256_shuffle_ps(t0, t2, 0xee);
    const __m256 u2 = _mm256_shuffle_ps(t1, t3, 0x44), u3 = _mm256_shuffle_ps(t1, t3, 0xee);
    const __m256 u4 = _mm256_shuffle_ps(t4, t6, 0x44), u5 = _mm256_shuffle_ps(t4, t6, 0xee);
    const __m256 u6 = _mm256_shuffle_ps(t5, t7, 0x44), u7 = _mm256_shuffle_ps(t5, t7, 0xee);
    r[0] = _mm256_permute2f128_ps(u0, u4, 0x20);
    r[1] = _mm256_permute2f128_ps(u1, u5, 0x20);
    r[2] = _mm256_permute2f128_ps(u2, u6, 0x20);
    r[3] = _mm256_permute2f128_ps(u3, u7, 0x20);
    r[4] = _mm256_permute2f128_ps(u0, u4, 0x31);
    r[5] = _mm256_permute2f128_ps(u1, u5, 0x31);
    r[6] = _mm256_permute2f128_ps(u2, u6, 0x31);
    r[7] = _mm256_permute2f128_ps(u3, u7, 0x31);
}

// The first `count` floats of eight rows, lane by lane: t[8 q + i] =
// rows[i][q] (up to the next multiple of 8: those read too).
__attribute__((target("avx2"))) inline void rows_to_lanes(const float* const* rows, int count, float* t) {
    for (int q = 0; q < count; q += 8) {
        __m256 r[8];
        for (int i = 0; i < 8; ++i) r[i] = _mm256_loadu_ps(rows[i] + q);
        transpose8(r);
        for (int j = 0; j < 8; ++j) _mm256_storeu_ps(t + 8 * (q + j), r[j]);
    }
}

// Whether any of the m floats x[0 ..] is NaN.
__attribute__((target("avx2"))) inline bool has_nan(const float* x, int m) {
    __m256 nan = _mm256_setzero_ps();
    int b = 0;
    for (; b + 8 <= m; b += 8) {
        const __m256 v = _mm256_loadu_ps(x + b);
        nan = _mm256_or_ps(nan, _mm256_cmp_ps(v, v, _CMP_UNORD_Q));
    }
    bool odd = _mm256_movemask_ps(nan) != 0;
    for (; b < m; ++b) odd |= x[b] != x[b];
    return odd;
}

// Where eight lanes, each walking its part of a series with two chains,
// meet: lane i + 1's step where it first holds the values lane i holds at
// the same bar.
struct LaneMeeting {
    int meet[7] = {};
    unsigned met = 0;

    bool all() const { return met == 0x7f; }

    // a and b the two chains' values of every lane at one step, a_before and
    // b_before theirs `seg` steps before, the next lane's step at the same bar.
    __attribute__((target("avx2"), always_inline)) void see(__m256 a, __m256 b, const float* a_before,
                                                            const float* b_before, int step) {
        const __m256i next_lane = _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 7);
        const __m256i a1 = _mm256_permutevar8x32_epi32(_mm256_castps_si256(_mm256_loadu_ps(a_before)), next_lane);
        const __m256i b1 = _mm256_permutevar8x32_epi32(_mm256_castps_si256(_mm256_loadu_ps(b_before)), next_lane);
        const __m256i same = _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_castps_si256(a), a1),
                                              _mm256_cmpeq_epi32(_mm256_castps_si256(b), b1));
        const unsigned now = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(same))) & 0x7fu & ~met;
        if (now != 0) [[unlikely]] {
            for (int i = 0; i < 7; ++i)
                if (now & (1u << i)) meet[i] = step;
            met |= now;
        }
    }
};

// Eight lanes' values of seg steps (steps[8 j + i]: lane i's step j) into
// the rows of m bars, lane i's steps at o[i seg ..] (steps read up to the
// next multiple of 8).
__attribute__((target("avx2"))) inline void lanes_to_rows(const float* steps, int seg, int m, float* o) {
    for (int j0 = 0; j0 < seg; j0 += 8) {
        __m256 r[8];
        for (int j = 0; j < 8; ++j) r[j] = _mm256_loadu_ps(steps + 8 * (j0 + j));
        transpose8(r);
        for (int i = 0; i < 8; ++i) {
            const int count = std::min({8, seg - j0, m - i * seg - j0});
            if (count == 8) {
                _mm256_storeu_ps(o + i * seg + j0, r[i]);
            } else if (count > 0) {
                alignas(32) float tail[8];
                _mm256_store_ps(tail, r[i]);
                std::copy_n(tail, count, o + i * seg + j0);
            }
        }
    }
}

}  // namespace ind

#endif
