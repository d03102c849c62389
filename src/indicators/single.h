#pragma once
// Number storage of the indicator calculations: a value held in a
// single-precision variable is rounded through float at every store
// (common::single), and whole numbers take halves to the even neighbour.

#include "common/numbers.h"

namespace ind {

// A value stored into a single-precision variable, kept as a float.
inline float single(double v)
{
    return static_cast<float>(common::single(v));
}

// Nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4).
inline double whole_even(double v)
{
    return common::round_even(v);
}

} // namespace ind
