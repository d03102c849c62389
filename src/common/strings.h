#pragma once
// Small text helpers over UTF-8 std::string. The *_chars functions count
// characters (code points), not bytes, as the original runtime's Len, Left, Mid
// and Right did: "台積電" has 3 characters. A byte that is not valid UTF-8
// counts as one character of its own.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Removes blanks (spaces only, as the original's Trim; tabs stay).
std::string trim(std::string_view s);
std::string trim_left(std::string_view s);
std::string trim_right(std::string_view s);

// Upper/lower case of the ASCII letters; every other byte is kept.
std::string to_upper_ascii(std::string_view s);
std::string to_lower_ascii(std::string_view s);

// Number of characters.
std::size_t char_count(std::string_view s);

// The first n characters (all of s when it is shorter).
std::string left_chars(std::string_view s, std::size_t n);

// The last n characters (all of s when it is shorter).
std::string right_chars(std::string_view s, std::size_t n);

inline constexpr std::size_t kToEnd = static_cast<std::size_t>(-1);

// Up to n characters starting at character `start`, counted from 1 as in the
// original's Mid; a start past the end gives "". Throws std::out_of_range for
// start 0, which the original also refused.
std::string mid_chars(std::string_view s, std::size_t start, std::size_t n = kToEnd);

// The characters of s, each as its own UTF-8 text, in order ("" gives none).
std::vector<std::string> split_chars(std::string_view s);

}  // namespace common
