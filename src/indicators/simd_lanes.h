#pragma once
// The widest vector lanes the processor runs the series kernels on, picked
// once at run time. A kernel with several paths compiles one body for each
// (the attributes below) and gives the same values on every one: the library
// is built with -ffp-contract=off (src/CMakeLists.txt), so no path fuses a
// product and a sum into one rounding where the plain code rounds twice.

namespace ind {

enum class Lanes {
    plain,   // what the build targets (two doubles on x86-64)
    avx2,    // four doubles
    avx512,  // eight doubles
};

// The path the kernels take: the widest this processor has, unless a test
// forced a narrower one.
Lanes kernel_lanes();

// The widest path this processor has.
Lanes widest_lanes();

// For tests: every kernel takes `lanes` (lowered to the widest the processor
// has) until unforce_lanes().
void force_lanes(Lanes lanes);
void unforce_lanes();

}  // namespace ind

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define IND_HAS_WIDE_LANES 1
#define IND_TARGET_AVX2 __attribute__((target("avx2,no-fma")))
#if defined(__clang__)
// clang takes the vector width as an attribute of its own, and its AVX-512
// includes FMA: the build turns contraction off instead (CMakeLists.txt).
#define IND_TARGET_AVX512 __attribute__((target("avx2,avx512f,avx512dq,avx512vl,avx512bw"), min_vector_width(512)))
#else
#define IND_TARGET_AVX512 \
    __attribute__((target("avx2,avx512f,avx512dq,avx512vl,avx512bw,no-fma,prefer-vector-width=512")))
#endif
#else
#define IND_HAS_WIDE_LANES 0
#endif
