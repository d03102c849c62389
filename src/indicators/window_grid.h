#pragma once
// Blocks of windows side by side whose single-precision sums can be read as
// exact ones. Every float no smaller than 2^e is a whole multiple of
// 2^(e-23): where every price of a block is, and so every mean of its
// windows (the rounded sum of k prices no smaller than 2^e is no smaller
// than the float k 2^e), a difference price - mean below 2^(e+1) in size is
// itself a float, and a float sum of such differences stays a whole multiple
// of 2^(e-23) that double precision holds exactly while it is below 2^(e+30).

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace ind {

// 2^k, without a library call where it is a normal double.
inline double two_to(int k) {
    return k > -1023 && k < 1024 ? std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52)
                                 : std::ldexp(1.0, k);
}

// The grid of one block: prices no smaller than 2^e, none farther from the
// mean of a window than `reach`.
struct WindowGrid {
    int e = 0;
    double reach = 0;
};

// The grid of `count` >= 16 prices at x read by windows whose means are
// mean[0..Means): false where a price is not above 0 or a mean is NaN. (A
// NaN price lies in some window, whose mean it makes NaN.)
template <int Means>
[[gnu::always_inline]] inline bool window_grid(const float* x, int count, const float* mean, WindowGrid& grid) {
    // The least and the greatest price, sixteen at a time (written as
    // vectors: the compiler left to itself walks the row one price at a
    // time). The prices are read through memcpy: a float array is aligned
    // to its floats only, and a vector read through a cast pointer may be
    // taken as aligned to the vector's size.
    using Eight = float __attribute__((vector_size(32)));
    Eight lo0, lo1;
    std::memcpy(&lo0, x, sizeof lo0);
    std::memcpy(&lo1, x + 8, sizeof lo1);
    Eight hi0 = lo0, hi1 = lo1;
    const auto row = [&](int k) {
        Eight v0, v1;
        std::memcpy(&v0, x + k, sizeof v0);
        std::memcpy(&v1, x + k + 8, sizeof v1);
        lo0 = v0 < lo0 ? v0 : lo0;
        lo1 = v1 < lo1 ? v1 : lo1;
        hi0 = v0 > hi0 ? v0 : hi0;
        hi1 = v1 > hi1 ? v1 : hi1;
    };
    for (int k = 16; k + 16 <= count; k += 16) row(k);
    row(count - 16);
    lo0 = lo1 < lo0 ? lo1 : lo0;
    hi0 = hi1 > hi0 ? hi1 : hi0;
    float least = lo0[0], most = hi0[0];
    for (int i = 1; i < 8; ++i) least = std::min(least, lo0[i]), most = std::max(most, hi0[i]);
    if (!(least > 0)) return false;
    // No price lies farther from a mean (which may lie a step outside the
    // prices).
    // Four means side by side (the compiler left to itself walks them one
    // after the other on the narrower paths).
    using Doubles = double __attribute__((vector_size(32)));
    using Floats = float __attribute__((vector_size(16)));
    using Mask = std::int64_t __attribute__((vector_size(32)));
    Doubles reaches = {};
    Mask nans = {};
    const Doubles top = Doubles{} + double(most), bottom = Doubles{} + double(least);
    int l = 0;
    for (; l + 4 <= Means; l += 4) {
        Floats m4;
        std::memcpy(&m4, mean + l, sizeof m4);
        const Doubles m = __builtin_convertvector(m4, Doubles);
        const Doubles above = top - m, below = m - bottom;
        const Doubles d = above < below ? below : above;  // std::max
        reaches = d > reaches ? d : reaches;
        nans |= d != d;
    }
    double reach = 0;
    int nan = 0;
    for (int i = 0; i < 4; ++i) {
        reach = reaches[i] > reach ? reaches[i] : reach;
        nan += nans[i] != 0;
    }
    for (; l < Means; ++l) {
        const double d = std::max(double(most) - mean[l], mean[l] - double(least));
        reach = d > reach ? d : reach;
        nan += d != d;
    }
    if (nan != 0) return false;
    // The exponent of a normal float from its bits (no library call).
    const auto bits = std::bit_cast<std::uint32_t>(least);
    const int exponent = static_cast<int>(bits >> 23);
    grid.e = exponent > 0 && exponent < 255 ? exponent - 127 : std::ilogb(least);
    grid.reach = reach;
    return true;
}

}  // namespace ind
