#pragma once
// One step of a running weighted average held in single precision, as the
// smoothed indicators take it: a' = single(((n - 1) a + x) / n), the
// numerator in double precision. The division makes a chain of such steps
// slow; a step can instead be guessed with a product (a (n - 1) / n + x / n,
// the same float but next to a tie) and the guess checked off the chain.
//
//   const AverageStep step(n);
//   const float g = step.guess(a, x);
//   a = step.off(a, x, g) != 0 ? single(((n - 1) * double(a) + x) / n) : g;
//
// A caller works an "off" step by its own rule, whose NaN bits it keeps.

#include <bit>
#include <cstdint>

#include "indicators/single.h"

namespace ind {

class AverageStep {
public:
    explicit AverageStep(int n) : keep_(n - 1), inv_(1.0 / n), scale_(double(n - 1) / n) {}

    float guess(float a, float x) const { return single_lanes(double(a) * scale_ + double(x) * inv_); }

    // Zero where g is the step's value for sure. The numerator times 1/n
    // lies within 2^-51 of the quotient, so where that product moved 2^-50
    // either way rounds to g, so does the quotient. Not zero at a tie, and
    // at a NaN (whose bits depend on the order of the adds).
    std::uint32_t off(float a, float x, float g) const {
        const double q = (keep_ * double(a) + x) * inv_;
        const std::uint32_t b = bits(g);
        return (bits(single_lanes(q * (1 - 0x1p-50))) ^ b) | (bits(single_lanes(q * (1 + 0x1p-50))) ^ b) |
               static_cast<std::uint32_t>(q != q);
    }

private:
    static std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

    double keep_, inv_, scale_;
};

}  // namespace ind
