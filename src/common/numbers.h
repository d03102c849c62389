#pragma once
// The original runtime's number rules: parsing text to a number, the test the
// number boxes use, and storing a value into whole-number and single-precision
// variables.
//
//   round_even / cint / clng / to_int16 / to_int32: nearest whole number, halves
//       to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2); this is what
//       storing a fractional value into an integer variable does.
//   fix: truncation toward zero (fix(-2.7) == -2).
//   int_floor: the largest whole number not above (int_floor(-2.5) == -3).

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace common {

// The leading number of the text, as the original's Val: blanks, tabs and line
// feeds are skipped wherever they stand; then an optional sign, digits with at
// most one decimal point, and an optional exponent (E or D, optional sign,
// digits). Reading stops at the first character that cannot continue the
// number; text without a number gives 0 ("" -> 0, "12a" -> 12, ".5" -> 0.5,
// "1.2.3" -> 1.2). "&H1F" / "&O17" read hexadecimal / octal whole numbers
// (four digits or fewer as a 16-bit value, so "&HFFFF" is -1). A value beyond
// the double range gives +/-infinity.
double val(std::string_view text);

// Whether the whole text is one number: optional blanks around it, optional sign,
// digits with at most one decimal point (at least one digit), optional exponent
// with at least one digit. "" -> false, " 12 " -> true, "1e3" -> true,
// "-" -> false, "." -> false, "12a" -> false. Thousands separators, currency
// signs and hexadecimal are not accepted.
bool is_numeric(std::string_view text);

// The helpers below are called for each value of a series, so they are
// inline.

// Nearest whole number, halves to even. Below 2^52 in size, adding and
// taking away 2^52 rounds to a whole number with halves to even (the default
// rounding); a fraction rounded to zero gives +0. Larger values are whole
// already; they, zeros (with their sign), infinities and NaNs are returned
// as is.
inline double round_even(double x) {
    constexpr double kWhole = 0x1p52;
    if (!(std::abs(x) < kWhole) || x == 0) return x;
    return x > 0 ? (x + kWhole) - kWhole : (x - kWhole) + kWhole;
}

// Truncation toward zero.
inline double fix(double x) { return std::trunc(x); }

// Floor.
inline double int_floor(double x) { return std::floor(x); }

// Value stored into a 16-bit / 32-bit signed variable (halves to even);
// nullopt when the result lies outside the type or x is not finite.
inline std::optional<std::int16_t> to_int16(double x) {
    const double r = round_even(x);
    if (!(r >= -32768.0 && r <= 32767.0)) return std::nullopt;
    return static_cast<std::int16_t>(r);
}
inline std::optional<std::int32_t> to_int32(double x) {
    const double r = round_even(x);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return std::nullopt;
    return static_cast<std::int32_t>(r);
}

// The same, throwing common::OverflowError where to_int16 / to_int32 give nullopt.
std::int16_t cint(double x);
std::int32_t clng(double x);

// Value stored into a single-precision variable: rounded through float.
// Values beyond the float range become +/-infinity.
inline double single(double x) {
    // Beyond the largest float plus half a step (2^128 - 2^103) the conversion overflows.
    constexpr double limit = 0x1.ffffffp127;
    if (std::fabs(x) >= limit) return std::copysign(HUGE_VAL, x);
    return static_cast<double>(static_cast<float>(x));
}

}  // namespace common
