#pragma once
// One step of a running weighted average held in single precision, a' =
// single(((n - 1) a + x) / n) with the numerator in double precision, as the
// smoothed indicators take it. The division makes a chain of such steps
// slow; the chain instead takes a guess: the numerator times 1/n (step),
// or a (n - 1) / n + x / n with the multiply and add fused on the wide paths
// (guess_fused, shorter still), and each guess is proved off the chain, many
// side by side:
//
//   const AverageChain avg(n);
//   const float g = avg.guess_fused(a, avg.part(x));        // or avg.step(a, x)
//   a = avg.unsure(a, x, g) != 0 ? avg.rule(a, x) : g;
//
// The proof takes the numerator times 1/n, within 2^-52 of the quotient:
// away from a tie between two floats both round to the same float. On a tie
// the quotient is exactly that tie where the numerator is the tie times n;
// 1/n rounded within 2^-54 (every n below 49 and most above) keeps such a
// product on the tie, so ties (common: prices have few digits) are proved as
// well. (So the numerator times 1/n makes a chain that is all but never
// wrong; the fused guess is shorter.)

#include <bit>
#include <cmath>
#include <cstdint>

#include "indicators/single.h"

namespace ind {

class AverageChain {
public:
    explicit AverageChain(int n) : keep_(n - 1), n_(n), inv_(1.0 / n), scale_(double(n - 1) / n) {}

    // The numerator times 1/n, for a chain with no fused multiply and add.
    float step(float a, float x) const { return single_lanes((keep_ * double(a) + x) * inv_); }

    // x / n, the part of the guess off the chain.
    double part(float x) const { return double(x) * inv_; }

    // The guess with the multiply and add rounded once: only for code
    // compiled for processors with fused multiply-add.
    float guess_fused(float a, double part) const { return single_lanes(__builtin_fma(double(a), scale_, part)); }

    // Zero where g is the rule's value for sure: the numerator times 1/n
    // rounds to g, is a normal float's size (NaN is not), and lies at least
    // 16 steps of the double away from a tie between two floats, or on a tie
    // that the quotient is exactly.
    // (Bitwise, no branch: the compiler takes many steps side by side.)
    std::uint32_t unsure(float a, float x, float g) const {
        const double num = keep_ * double(a) + x, q = num * inv_;
        const auto bits = std::bit_cast<std::uint64_t>(q);
        const std::int64_t from_tie =
            static_cast<std::int64_t>(bits & 0x1fffffff) - (1 << 28);  // below the float's place
        const double size = std::fabs(q);
        const std::uint32_t normal = (size >= 0x1p-126) & (size < 0x1p128);
        const std::uint32_t clear = (from_tie > 16) | (from_tie < -16) | ((from_tie == 0) & (num == q * n_));
        const std::uint32_t same = single_lanes(q) == g;
        return (normal & clear & same) ^ 1u;
    }

    // The guess, a (n - 1) / n + x / n (fused: one rounding), checked on the
    // way by integer tests of its bits. Where a and x have the same sign the
    // guess lies within 8 steps of the double from the rule's quotient, so
    // one 16 steps or more from a tie between two floats rounds as the rule
    // does. Next to a tie: the rule's quotient is the tie exactly where the
    // numerator is the tie times n (prices have few digits: common), and the
    // tie's float (halves to even) is the value; otherwise, and where the
    // signs differ or the guess is not a normal float's size (NaN, infinity,
    // zero), the rule's step.
    template <bool kFused>
    [[gnu::always_inline]] float checked_guess(float a, float x) const {
        const double part = double(x) * inv_;
        const double guess = kFused ? __builtin_fma(double(a), scale_, part) : double(a) * scale_ + part;
        const auto bits = std::bit_cast<std::uint64_t>(guess);
        const auto low = static_cast<std::uint32_t>(bits) & 0x1fffffffu;  // below the float's last place
        const auto exponent = static_cast<std::uint32_t>(bits >> 52) & 0x7ffu;
        const std::uint32_t signs = (std::bit_cast<std::uint32_t>(a) ^ std::bit_cast<std::uint32_t>(x)) >> 31;
        const std::uint32_t abnormal = exponent - 897u >= 254u;  // outside 2^-126 .. 2^128
        const std::uint32_t near = low - ((1u << 28) - 16) <= 32u;
        if ((abnormal | signs | near) != 0) [[unlikely]] {
            if ((abnormal | signs) == 0) {
                const double tie = std::bit_cast<double>((bits & ~std::uint64_t{0x1fffffff}) | (1u << 28));
                if (keep_ * double(a) + x == tie * n_) return single_lanes(tie);
            }
            return rule(a, x);
        }
        return single_lanes(guess);
    }

    // The rule's step, one division.
    float rule(float a, float x) const { return single((keep_ * double(a) + x) / n_); }

private:
    double keep_, n_, inv_, scale_;
};

}  // namespace ind
