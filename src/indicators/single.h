#pragma once
// Number storage of the indicator calculations: a value held in a
// single-precision variable is rounded through float at every store
// (common::single), and whole numbers take halves to the even neighbour.

#include <cmath>

#include "common/numbers.h"

namespace ind {

// A value stored into a single-precision variable, kept as a float (as
// common::single, inline: the series kernels store every value through it).
inline float single(double v) {
    // Beyond the largest float plus half a step the conversion overflows.
    constexpr double limit = 0x1p128 - 0x1p103;
    if (std::fabs(v) >= limit) return v > 0 ? HUGE_VALF : -HUGE_VALF;
    return static_cast<float>(v);
}

// Nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4).
inline double whole_even(double v) { return common::round_even(v); }

}  // namespace ind
