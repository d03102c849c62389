#pragma once
// A chain of running averages (AverageChain) taken by snapped guesses with
// no division and no test on the chain, then checked off the chain: every
// stored step against the rule's own step from the value stored before it,
// a chunk of steps side by side. Where every step of a block agrees, the
// stored values are the rule's, since each step hangs only on the value
// before it and its input; a block with a step that differs, or a NaN (whose
// bits hang on the order of the adds), is walked again by the rule.

#include <cstdint>

#include "indicators/average_chain.h"
#include "indicators/chunk_vectors.h"
#include "indicators/simd_lanes.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace ind::checked_chain {

// Steps of a chunk: the chain of one chunk runs while the checks of the
// chunk before it run beside it.
constexpr int kChunk = 8;

using Chunk = ChunkVectors<kChunk>;
using Floats = Chunk::Floats;
using Doubles = Chunk::Doubles;
using Bits = Chunk::Bits;

// Adds to `off` the bits in which the averages a[1 .. kChunk] differ from
// avg's rule steps single((keep a + weight x) / divisor) from a[0 ..] by
// x[0 ..], and any NaN among them. (keep a and weight x are exact products:
// a float times a whole number below 2^28.)
[[gnu::always_inline]] inline void check_chunk(Bits& off, const float* a, const float* x, const AverageChain& avg) {
    Doubles before, part;
    Chunk::widen(before, a);
    Chunk::widen(part, x);
    const Floats rule = __builtin_convertvector((avg.keep() * before + avg.weight() * part) / avg.divisor(), Floats);
    Floats after;
    Chunk::load(after, a + 1);
    off |= (Bits)rule ^ (Bits)after;
    off |= (Bits)(after != after);
}

// Whether any bit of a chunk of checks is set.
[[gnu::always_inline]] inline bool any(const Bits& off) {
    std::uint32_t all = 0;
    for (int j = 0; j < kChunk; ++j) all |= off[j];
    return all != 0;
}

// Runs chain(j) for the steps j = 0 .. m - 1, and finish(k0) for each whole
// chunk of steps k0 .. k0 + kChunk - 1 a chunk behind the chain; returns the
// first step past the last whole chunk (the steps from there on are left to
// the caller's own checks).
template <class Chain, class Finish>
[[gnu::always_inline]] inline int walk_chunks(int m, const Chain& chain, const Finish& finish) {
    int k = 0;
    for (; k + kChunk <= m; k += kChunk) {
        for (int j = k; j < k + kChunk; ++j) chain(j);
        if (k > 0) finish(k - kChunk);
    }
    if (k > 0) finish(k - kChunk);
    for (int j = k; j < m; ++j) chain(j);
    return k;
}

// The fuzz build's compiler cannot tie a double to a vector register in an
// asm statement: it takes AverageChain::snapped() (the same values).
#if IND_HAS_WIDE_LANES && !defined(__clang__)
#define IND_SNAPPED_SHORT 1
#else
#define IND_SNAPPED_SHORT 0
#endif

// AverageChain::snapped() with the chain waiting on fewer steps: the guess is
// taken into a vector register as it is (the upper lane is never read, so
// nothing clears it), and the snap's constant is added beside the shift
// instead of after it (the same sum of integers); the empty asm statements
// only keep the compiler from moving them back.
[[gnu::always_inline]] inline double snapped(double guess) {
#if IND_SNAPPED_SHORT
    __m128d v;
    asm("" : "=x"(v) : "0"(guess));
    const __m128i g = _mm_castpd_si128(v);
    __m128i up = _mm_add_epi64(g, _mm_set1_epi64x((1 << 28) - 16));
    asm("" : "+x"(up));
    up = _mm_add_epi64(up, _mm_and_si128(_mm_srli_epi64(g, 24), _mm_set1_epi64x(32)));
    return _mm_cvtsd_f64(_mm_castsi128_pd(_mm_and_si128(up, _mm_set1_epi64x(~0x1fffffffLL))));
#else
    return AverageChain::snapped(guess);
#endif
}

}  // namespace ind::checked_chain
