#pragma once
// Number to text, as the original runtime wrote numbers.
//
// format_number(value, pattern) follows the runtime's Format patterns:
//   0   a digit, shown even when it is a leading/trailing zero
//   #   a digit, left out when it is a leading/trailing zero
//   .   the decimal point (always shown when the pattern has one, so
//       format_number(3, "0.#") is "3." and format_number(0, "#.##") is ".")
//   ,   between integer placeholders: group the integer digits by thousands
//   %   shown as is; each one multiplies the value by 100
//   any other character is shown as it stands. Integer digits beyond the
//   placeholders all appear at the first one (format_number(12345, "##0") is
//   "12345"); placeholders left of it are filled from the right.
// Rounding is to the pattern's last decimal place, halves away from zero, done on
// the value's decimal text of 15 significant digits (not on the binary value):
// 2.5 -> "3", -2.5 -> "-3", 1.005 with "0.00" -> "1.01", 2.675 -> "2.68".
// A result that rounds to zero carries no minus sign. An empty pattern gives
// number_text(value). Pattern sections (";") and exponent patterns are not used
// by the system and are not supported.
//
// number_text(value): the runtime's general text of a double: shortest form of
// at most 15 significant digits, no leading blank, no thousands separator, a
// leading zero before the point (0.5 -> "0.5"), exponent form "1E+15",
// "1.5E-05" for magnitudes of 1E15 and more or below 1E-4.
//
// single_text(value): the same for a single-precision value: the value rounded
// through float, at most 7 significant digits, exponent form from 1E7
// (12345678 -> "1.234568E+07").
//
// Non-finite values give "NaN", "Inf" or "-Inf" (the original never held them).

#include <string>
#include <string_view>

namespace common {

std::string format_number(double value, std::string_view pattern);
std::string number_text(double value);
std::string single_text(double value);

}  // namespace common
