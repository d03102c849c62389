#pragma once
// A chunk of N floats, doubles or bits as one vector of the compiler's own,
// held in as many registers as the path's width takes (simd_lanes.h): the
// same code on every path. Vectors pass by reference only, since their
// width in registers differs from path to path.

#include <cstdint>
#include <cstring>

namespace ind {

template <int N>
struct ChunkTypes;

template <>
struct ChunkTypes<8> {
    using Floats = float __attribute__((vector_size(32)));
    using Doubles = double __attribute__((vector_size(64)));
    using Bits = std::uint32_t __attribute__((vector_size(32)));
};

template <>
struct ChunkTypes<16> {
    using Floats = float __attribute__((vector_size(64)));
    using Doubles = double __attribute__((vector_size(128)));
    using Bits = std::uint32_t __attribute__((vector_size(64)));
};

template <int N>
struct ChunkVectors : ChunkTypes<N> {
    using Floats = typename ChunkTypes<N>::Floats;
    using Doubles = typename ChunkTypes<N>::Doubles;

    [[gnu::always_inline]] static void load(Floats& v, const float* p) { std::memcpy(&v, p, sizeof v); }

    [[gnu::always_inline]] static void store(float* p, const Floats& v) { std::memcpy(p, &v, sizeof v); }

    // N floats in double precision.
    [[gnu::always_inline]] static void widen(Doubles& d, const float* p) {
        Floats v;
        load(v, p);
        d = __builtin_convertvector(v, Doubles);
    }
};

}  // namespace ind
