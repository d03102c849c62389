#include "common/strings.h"

#include <stdexcept>

namespace common {

namespace {

// Length in bytes of the UTF-8 character starting at s[i]; 1 for a stray byte.
std::size_t char_len(std::string_view s, std::size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + len > s.size()) return 1;
    for (std::size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return len;
}

// Byte offset of character number `n` (0-based); s.size() when past the end.
std::size_t byte_offset(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    while (n > 0 && i < s.size()) {
        i += char_len(s, i);
        --n;
    }
    return i;
}

}  // namespace

std::string trim_left(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string trim_right(std::string_view s) {
    std::size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string trim(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

std::string to_upper_ascii(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string to_lower_ascii(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

std::size_t char_count(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += char_len(s, i)) ++n;
    return n;
}

std::string left_chars(std::string_view s, std::size_t n) { return std::string(s.substr(0, byte_offset(s, n))); }

std::string right_chars(std::string_view s, std::size_t n) {
    std::size_t count = char_count(s);
    if (n >= count) return std::string(s);
    return std::string(s.substr(byte_offset(s, count - n)));
}

std::string mid_chars(std::string_view s, std::size_t start, std::size_t n) {
    if (start == 0) throw std::out_of_range("mid_chars: characters are counted from 1");
    std::size_t b = byte_offset(s, start - 1);
    std::string_view rest = s.substr(b);
    return std::string(rest.substr(0, byte_offset(rest, n)));
}

std::vector<std::string> split_chars(std::string_view s) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = char_len(s, i);
        chars.emplace_back(s.substr(i, len));
        i += len;
    }
    return chars;
}

}  // namespace common
