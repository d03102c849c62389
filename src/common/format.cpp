#include "common/format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace common {

namespace {

std::string non_finite_text(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Inf" : "Inf";
}

// %g with `digits` significant digits, shaped as the runtime writes it:
// upper-case E, exponent sign and at least two digits, no "-0".
std::string general_text(double v, int digits) {
    if (!std::isfinite(v)) return non_finite_text(v);
    if (v == 0.0) return "0";
    // to_chars writes as printf does in the "C" locale, whatever the process locale.
    char buf[64];
    auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits).ptr;
    std::string out(buf, end);
    for (char& c : out)
        if (c == 'e') c = 'E';
    return out;
}

// Decimal digits of |v| rounded to 15 significant digits, split at the point:
// int_digits (may be empty or carry leading zeros) and frac_digits.
void decimal_parts(double v, int pct_shift, std::string& int_digits, std::string& frac_digits) {
    char buf[64];
    *std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, 14).ptr = '\0';
    // buf: d.dddddddddddddde[+-]XX
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    int exp10 = *p == 'e' ? std::atoi(p + 1) : 0;
    int point = exp10 + 1 + pct_shift;  // digits before the decimal point
    int n = static_cast<int>(digits.size());
    if (point <= 0) {
        int_digits.clear();
        frac_digits = std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point >= n) {
        int_digits = digits + std::string(static_cast<std::size_t>(point - n), '0');
        frac_digits.clear();
    } else {
        int_digits = digits.substr(0, static_cast<std::size_t>(point));
        frac_digits = digits.substr(static_cast<std::size_t>(point));
    }
}

// Adds one unit in the last place of a digit string (carry may lengthen it).
void increment(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

bool is_placeholder(char c) { return c == '0' || c == '#'; }

std::string group_thousands(const std::string& digits) {
    std::string out;
    std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[i];
        std::size_t left = n - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

}  // namespace

std::string number_text(double value) { return general_text(value, 15); }

std::string single_text(double value) {
    if (!std::isfinite(value)) return non_finite_text(value);
    return general_text(static_cast<double>(static_cast<float>(value)), 7);
}

std::string format_number(double value, std::string_view pattern) {
    if (pattern.empty()) return number_text(value);
    if (!std::isfinite(value)) return non_finite_text(value);

    // Read the pattern's shape.
    std::size_t point_pos = pattern.find('.');
    std::size_t int_end = point_pos == std::string_view::npos ? pattern.size() : point_pos;
    int int_places = 0, int_zeros = 0, frac_places = 0, frac_min = 0, percents = 0;
    bool any_placeholder = false, grouping = false;
    std::size_t first_int = std::string_view::npos, last_int = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '%') ++percents;
        if (!is_placeholder(c)) continue;
        any_placeholder = true;
        if (i < int_end) {
            ++int_places;
            if (c == '0') ++int_zeros;
            if (first_int == std::string_view::npos) first_int = i;
            last_int = i;
        } else {
            ++frac_places;
            if (c == '0') frac_min = frac_places;
        }
    }
    if (first_int != std::string_view::npos)
        for (std::size_t i = first_int; i < last_int; ++i)
            if (pattern[i] == ',') grouping = true;

    // Round the decimal text at the last decimal place, halves away from zero.
    std::string int_digits, frac_digits;
    decimal_parts(value, 2 * percents, int_digits, frac_digits);
    if (static_cast<int>(frac_digits.size()) > frac_places) {
        bool up = frac_digits[static_cast<std::size_t>(frac_places)] >= '5';
        frac_digits.resize(static_cast<std::size_t>(frac_places));
        if (up) {
            std::string all = int_digits + frac_digits;
            std::size_t int_len = int_digits.size();
            increment(all);
            if (all.size() > int_len + frac_digits.size()) ++int_len;
            int_digits = all.substr(0, int_len);
            frac_digits = all.substr(int_len);
        }
    }
    std::size_t nz = int_digits.find_first_not_of('0');
    int_digits = nz == std::string::npos ? std::string() : int_digits.substr(nz);
    bool is_zero = int_digits.empty() && frac_digits.find_first_not_of('0') == std::string::npos;
    while (static_cast<int>(frac_digits.size()) > frac_min && frac_digits.back() == '0') frac_digits.pop_back();
    while (static_cast<int>(frac_digits.size()) < frac_min) frac_digits.push_back('0');
    while (static_cast<int>(int_digits.size()) < int_zeros) int_digits.insert(int_digits.begin(), '0');

    std::string out;
    if (value < 0 && !is_zero && any_placeholder) out += '-';

    // Integer placeholders take the digits right-aligned; extra digits go to the first.
    std::string int_text = grouping ? group_thousands(int_digits) : int_digits;
    int spare = static_cast<int>(int_digits.size()) - int_places;  // digits beyond the placeholders
    int next_digit = 0;                                            // index into int_digits
    int place = 0;                                                 // integer placeholder number
    std::size_t frac_index = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (i < int_end && is_placeholder(c)) {
            if (grouping) {
                if (i == first_int) out += int_text;
            } else if (place == 0 && spare > 0) {
                out.append(int_digits, 0, static_cast<std::size_t>(spare + 1));
                next_digit = spare + 1;
            } else {
                // Placeholder number `place` of int_places holds a digit when it lies
                // within the rightmost int_digits.size() places.
                int from_right = int_places - place;
                if (from_right <= static_cast<int>(int_digits.size()))
                    out += int_digits[static_cast<std::size_t>(next_digit++)];
            }
            ++place;
        } else if (i < int_end && c == ',' && grouping && i > first_int && i < last_int) {
            // part of the grouping instruction, not shown by itself
        } else if (i > int_end && is_placeholder(c)) {
            if (frac_index < frac_digits.size()) out += frac_digits[frac_index++];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace common
