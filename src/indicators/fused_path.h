#pragma once
// The fused path of the chained kernels (SAR, KD, DMI): the AVX2 lanes of
// simd_lanes.h on a processor that also has fused multiply-add. A kernel's
// fused path is a function marked IND_TARGET_FUSED, compiled for those
// instructions with everything it calls inlined into it (its lambdas are
// marked always_inline: each is a function of its own) and no product and
// sum fused behind the code's back; a fused step is written out where one is
// meant, and proved against the rule, so every path gives the same values.

#include "indicators/simd_lanes.h"

namespace ind {

inline bool fused_path() {
#if IND_HAS_WIDE_LANES
    static const bool fma = (__builtin_cpu_init(), __builtin_cpu_supports("fma"));
    return fma && kernel_lanes() != Lanes::plain;
#else
    return false;
#endif
}

}  // namespace ind

// No product and sum fused behind the code's back: clang builds every file
// with -ffp-contract=off (CMakeLists.txt) and knows no optimize attribute;
// GCC builds only the kernels' library so (src/CMakeLists.txt), and a
// function of the fused path compiled elsewhere (a test's own step) would
// fuse them at GCC's default, so there the attribute says it.
#if IND_HAS_WIDE_LANES
#if defined(__clang__)
#define IND_TARGET_FUSED __attribute__((target("avx2,fma"), flatten))
#else
#define IND_TARGET_FUSED __attribute__((target("avx2,fma"), optimize("fp-contract=off"), flatten))
#endif
// The same on the AVX-512 lanes, for a kernel with a path of its own there.
#if defined(__clang__)
#define IND_TARGET_FUSED_AVX512 \
    __attribute__((target("avx2,fma,avx512f,avx512dq,avx512vl,avx512bw"), min_vector_width(512), flatten))
#else
#define IND_TARGET_FUSED_AVX512                                                                   \
    __attribute__((target("avx2,fma,avx512f,avx512dq,avx512vl,avx512bw,prefer-vector-width=512"), \
                   optimize("fp-contract=off"), flatten))
#endif
// A lambda or a small function of a fused path's lanes, written with the
// fused path's instructions (no product and sum fused behind the code's
// back).
#if defined(__clang__)
#define IND_FUSED_LANES __attribute__((target("avx2,fma")))
#else
#define IND_FUSED_LANES __attribute__((target("avx2,fma"), optimize("fp-contract=off")))
#endif
#else
#define IND_TARGET_FUSED  // never taken: fused_path() is false
#endif
