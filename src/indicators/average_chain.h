#pragma once
// One step of a running weighted average held in single precision, a' =
// single(((n - 1) a + x) / n) with the numerator in double precision, as the
// smoothed indicators take it. The division makes a chain of such steps
// slow; the chain takes a guess instead, a (n - 1) / n + x / n (on the wide
// paths with the multiply and add fused: shorter still), checked on the way
// by integer tests of its bits, and settled by the rule where it is not sure:
//
//   const AverageChain avg(n);
//   a = avg.checked_guess<false>(a, x);     // <true> in wide-path code
//
// or, where the chain keeps its value as a double and its sign at hand
// (no conversion in the chain but the rounding to float):
//
//   double a = seed;
//   std::uint32_t a_sign = AverageChain::sign_bit(seed);
//   const float v = avg.carried_step<false>(a, a_sign, x, AverageChain::sign_bit(x), avg.part(x));

#include <bit>
#include <cmath>
#include <cstdint>

#include "indicators/single.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace ind {

class AverageChain {
public:
    explicit AverageChain(int n) : AverageChain(n - 1, 1, n) {}

    // The weighted step a' = single((keep a + weight x) / divisor) (the
    // exponential average of period p: keep p - 1, weight 2, divisor p + 1),
    // with the same checks and rule.
    AverageChain(int keep, int weight, int divisor)
        : keep_(keep),
          weight_(weight),
          n_(divisor),
          inv_(double(weight) / divisor),
          scale_(double(keep) / divisor),
          exact_ties_(divisor < (1 << 28)) {}

    // weight x / n, the part of the guess off the chain.
    double part(float x) const { return double(x) * inv_; }

    // The guess, a (n - 1) / n + x / n (fused: one rounding), checked on the
    // way by integer tests of its bits. Where a and x have the same sign the
    // guess lies within 11 steps of the double from the rule's quotient (the
    // bound is derived beside the fused DMI chains in dmi.cpp, "Why 11"), so
    // one 16 steps or more from a tie between two floats rounds as the rule
    // does. Next to a tie: the rule's quotient is the tie exactly where the
    // numerator is the tie times n (prices have few digits: common), and the
    // tie's float (halves to even) is the value; otherwise, and where the
    // signs differ or the guess is not a normal float's size (NaN, infinity,
    // zero), the rule's step.
    template <bool kFused>
    [[gnu::always_inline]] double guess(double a, double part) const {
        return kFused ? __builtin_fma(a, scale_, part) : a * scale_ + part;
    }

    // Whether the guess (its bits) is not sure to round as the rule; signs:
    // the sign bits of a and x apart. (Three tests, each a branch that the
    // processor all but always guesses right but the one next to a tie.)
    static bool unsure(std::uint64_t bits, std::uint32_t signs) {
        const auto low = static_cast<std::uint32_t>(bits);  // its last 29 bits below the float's last place
        const bool near = ((low + (16u - (1u << 28))) & 0x1fffffffu) <= 32u;
        const bool abnormal =
            (bits << 1) - (std::uint64_t{897} << 53) >= (std::uint64_t{254} << 53);  // outside 2^-126 .. 2^128
        return near || abnormal || signs != 0;
    }

    // A guess snapped to the nearest double whose last five bits are 0 and
    // rounded to a float's precision (halves to even), kept as a double: within
    // the normal floats, the float single_lanes() gives of the snapped guess. A
    // guess next to a tie between two floats lands on the tie, which the rule's
    // quotient often is exactly (the averages of prices). On x86 the rounding
    // stays in the vector registers, off the slower conversions.
    [[gnu::always_inline]] static double snapped(double guess) {
#if defined(__SSE2__)
        const __m128i g = _mm_castpd_si128(_mm_set_sd(guess));
        // Up where the last 29 bits reach 2^28 + 16, or 2^28 - 16 below an odd
        // last place.
        const __m128i odd = _mm_and_si128(_mm_srli_epi64(g, 24), _mm_set1_epi64x(32));
        const __m128i up = _mm_add_epi64(_mm_add_epi64(g, odd), _mm_set1_epi64x((1 << 28) - 16));
        return _mm_cvtsd_f64(_mm_castsi128_pd(_mm_and_si128(up, _mm_set1_epi64x(~0x1fffffffLL))));
#else
        const auto g = std::bit_cast<std::uint64_t>(guess);
        return std::bit_cast<double>((g + ((g >> 24) & 32) + ((1 << 28) - 16)) & ~std::uint64_t{0x1fffffff});
#endif
    }

    // The value of a step whose guess is not sure.
    float settle(float a, float x, std::uint64_t bits, std::uint32_t signs) const {
        const auto exponent = static_cast<std::uint32_t>(bits >> 52) & 0x7ffu;
        if (signs == 0 && exponent - 897u < 254u && exact_ties_) {
            const double tie = std::bit_cast<double>((bits & ~std::uint64_t{0x1fffffff}) | (1u << 28));
            if (keep_ * double(a) + weight_ * double(x) == tie * n_) return single_lanes(tie);
        }
        return rule(a, x);
    }

    // One checked step of a chain that keeps its value as a double (a
    // float's value) with its sign bit at hand: x, its sign bit and part(x)
    // in; a and a_sign take the new value, which is returned as a float.
    template <bool kFused>
    [[gnu::always_inline]] float carried_step(double& a, std::uint32_t& a_sign, float x, std::uint32_t x_sign,
                                              double part) const {
        const auto bits = std::bit_cast<std::uint64_t>(guess<kFused>(a, part));
        const std::uint32_t signs = a_sign ^ x_sign;
        float v = single_lanes(std::bit_cast<double>(bits));
        a_sign = static_cast<std::uint32_t>(bits >> 63);
        if (unsure(bits, signs)) [[unlikely]] {
            v = settle(static_cast<float>(a), x, bits, signs);
            a_sign = sign_bit(v);
        }
        a = v;
        return v;
    }

    static std::uint32_t sign_bit(float v) { return std::bit_cast<std::uint32_t>(v) >> 31; }

    template <bool kFused>
    [[gnu::always_inline]] float checked_guess(float a, float x) const {
        const auto bits = std::bit_cast<std::uint64_t>(guess<kFused>(a, part(x)));
        const std::uint32_t signs = sign_bit(a) ^ sign_bit(x);
        if (unsure(bits, signs)) [[unlikely]]
            return settle(a, x, bits, signs);
        return single_lanes(std::bit_cast<double>(bits));
    }

    // The rule's step without single()'s test, for loops the compiler runs
    // several steps at a time through (the same float).
    float rule_lanes(float a, float x) const { return single_lanes((keep_ * double(a) + weight_ * double(x)) / n_); }

    // The rule's step, one division.
    float rule(float a, float x) const { return single((keep_ * double(a) + weight_ * double(x)) / n_); }

    double keep() const { return keep_; }
    double weight() const { return weight_; }
    double divisor() const { return n_; }

private:
    double keep_, weight_, n_, inv_, scale_;
    bool exact_ties_;  // a tie (25 bits) times n is a double
};

}  // namespace ind
