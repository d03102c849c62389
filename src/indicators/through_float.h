#pragma once
// Four doubles rounded through float on AVX2 lanes, as a single stores each:
// kernels that take a rule's steps on doubles, four bars side by side, round
// with it wherever the rule stores a single.

#include "indicators/simd_lanes.h"

#if IND_HAS_WIDE_LANES
#include <immintrin.h>

namespace ind {

IND_TARGET_AVX2 inline __attribute__((always_inline)) __m256d through_float(__m256d v) {
    return _mm256_cvtps_pd(_mm256_cvtpd_ps(v));
}

}  // namespace ind
#endif
