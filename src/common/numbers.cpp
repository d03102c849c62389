#include "common/numbers.h"

#include "common/errors.h"
#include "common/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace common {

namespace {

bool is_val_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

double val_radix(std::string_view t, std::size_t i, int radix) {
    std::uint64_t v = 0;
    int digits = 0;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (is_val_blank(c)) continue;
        int d;
        if (is_digit(c)) d = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        if (d >= radix) break;
        v = v * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
        if (v > 0xFFFFFFFFull) return HUGE_VAL;  // more than 32 bits overflows the reader
        ++digits;
    }
    // Hexadecimal or octal text of 16-bit width reads as a 16-bit value.
    bool fits16 = v <= 0xFFFF && (radix == 16 ? digits <= 4 : digits <= 6);
    if (fits16) return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(v)));
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
}

// The value of a plain decimal text ("-12.5e3"), read the same in every
// process locale. Out of range: the infinity of the sign, or zero.
double decimal_value(const std::string& num) {
    const char* first = num.data();
    const char* last = first + num.size();
    if (first != last && *first == '+') ++first;
    double v = 0.0;
    if (std::from_chars(first, last, v).ec != std::errc::result_out_of_range) return v;
    const bool negative = *first == '-';
    // Too small when the exponent is negative, or, without one, when no
    // digit before the point is other than zero.
    const char* e = std::find(first, last, 'e');
    const bool tiny = e != last ? e + 1 != last && e[1] == '-'
                                : std::all_of(first + (negative ? 1 : 0), std::find(first, last, '.'),
                                              [](char c) { return c == '0'; });
    if (tiny) return negative ? -0.0 : 0.0;
    return negative ? -HUGE_VAL : HUGE_VAL;
}

}  // namespace

double val(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && is_val_blank(t[i])) ++i;
    if (i + 1 < t.size() && t[i] == '&') {
        char p = t[i + 1];
        if (p == 'H' || p == 'h') return val_radix(t, i + 2, 16);
        if (p == 'O' || p == 'o') return val_radix(t, i + 2, 8);
    }
    // Gather the number's characters (blanks dropped), then read it.
    std::string num;
    enum { Sign, Mantissa, ExpSign, ExpDigits } state = Sign;
    bool point = false;
    bool mant_digit = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (is_val_blank(c)) continue;
        if (state == Sign) {
            state = Mantissa;
            if (c == '+' || c == '-') {
                num += c;
                continue;
            }
        }
        if (state == Mantissa) {
            if (is_digit(c)) {
                num += c;
                mant_digit = true;
            } else if (c == '.' && !point) {
                num += c;
                point = true;
            } else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && mant_digit) {
                num += 'e';
                state = ExpSign;
            } else {
                break;
            }
            continue;
        }
        if (state == ExpSign) {
            state = ExpDigits;
            if (c == '+' || c == '-') {
                num += c;
                continue;
            }
        }
        if (is_digit(c)) num += c;
        else break;
    }
    if (!mant_digit) return 0.0;
    // A trailing exponent mark without digits ("1e", "1e-") counts as none.
    while (!num.empty() && (num.back() == 'e' || num.back() == '+' || num.back() == '-')) num.pop_back();
    return decimal_value(num);
}

bool is_numeric(std::string_view t) {
    std::size_t i = 0, n = t.size();
    while (i < n && t[i] == ' ') ++i;
    while (n > i && t[n - 1] == ' ') --n;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    bool digits = false;
    while (i < n && is_digit(t[i])) {
        ++i;
        digits = true;
    }
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && is_digit(t[i])) {
            ++i;
            digits = true;
        }
    }
    if (!digits) return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        bool exp_digits = false;
        while (i < n && is_digit(t[i])) {
            ++i;
            exp_digits = true;
        }
        if (!exp_digits) return false;
    }
    return i == n;
}

std::int16_t cint(double x) {
    auto v = to_int16(x);
    if (!v) throw OverflowError("value " + number_text(x) + " does not fit a 16-bit integer");
    return *v;
}

std::int32_t clng(double x) {
    auto v = to_int32(x);
    if (!v) throw OverflowError("value " + number_text(x) + " does not fit a 32-bit integer");
    return *v;
}

}  // namespace common
