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

// single() without the test, for loops the compiler runs several values at
// a time through: the processor's conversion rounds a value past the largest
// float to infinity, the value single() gives.
inline float single_lanes(double v) { return static_cast<float>(v); }

// single(double(a) + b) for two floats, in one single-precision addition
// (as dmi.cpp takes its differences): double precision has more than twice
// a float's digits and two more, so the second rounding changes nothing;
// both give infinity from the same sum on (the largest float plus half a
// step), and a NaN passes on as the same float. For running totals.
inline float single_sum(float a, float b) { return a + b; }

// Nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4): the same value
// as common::round_even, sign of zero included, without its library calls
// (a running total rounds at every bar). Below 2^52 adding and taking away
// 2^52 rounds to a whole number in the processor's own nearest-even mode;
// from there on every double is whole.
inline double whole_even(double v) {
    if (!(std::fabs(v) < 0x1p52) || v == 0) return v;
    const double big = std::copysign(0x1p52, v);
    return (v + big) - big;
}

}  // namespace ind
