#include "common/rich_text.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <vector>

#include "common/cp950.h"

namespace common {

namespace {

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr char32_t replacement = 0xFFFD;

}  // namespace

std::string cp950_or_latin1_to_utf8(std::string_view bytes) {
    try {
        return cp950_to_utf8(bytes);
    } catch (...) {
        std::string out;
        for (unsigned char c : bytes) append_utf8(out, c);
        return out;
    }
}

std::optional<std::string> rich_text_to_plain(std::string_view rtf) {
    std::string out;
    std::string bytes;
    char16_t high = 0;  // a high surrogate waiting for its pair
    struct State {
        bool skip = false;
        int uc = 1;
    };
    std::vector<State> stack{State{}};
    int skip_chars = 0;
    auto flush_high = [&] {
        if (high) {
            append_utf8(out, replacement);
            high = 0;
        }
    };
    auto flush = [&] {
        if (!bytes.empty()) {
            out += cp950_or_latin1_to_utf8(bytes);
            bytes.clear();
        }
        flush_high();
    };
    auto emit_byte = [&](char c) {
        if (stack.back().skip) return;
        if (skip_chars > 0) {
            --skip_chars;
            return;
        }
        flush_high();
        bytes += c;
    };
    auto emit_unit = [&](char16_t u) {
        if (u >= 0xDC00 && u <= 0xDFFF && high) {
            append_utf8(out, 0x10000 + ((char32_t(high) - 0xD800) << 10) + (u - 0xDC00));
            high = 0;
            return;
        }
        flush();
        if (u >= 0xD800 && u <= 0xDBFF) high = u;
        else if (u >= 0xDC00 && u <= 0xDFFF) append_utf8(out, replacement);
        else append_utf8(out, u);
    };
    static const char* skipped[] = {
        "fonttbl",      "colortbl",  "stylesheet",        "info",    "pict",      "object",    "header",
        "footer",       "listtable", "listoverridetable", "rsidtbl", "generator", "themedata", "colorschememapping",
        "latentstyles", "datastore", "xmlnstbl"};
    std::size_t i = 0;
    while (i < rtf.size()) {
        char c = rtf[i];
        if (c == '{') {
            stack.push_back(stack.back());
            ++i;
        } else if (c == '}') {
            if (stack.size() > 1) stack.pop_back();
            ++i;
        } else if (c == '\\') {
            ++i;
            if (i >= rtf.size()) break;
            char d = rtf[i];
            if (d == '\'') {
                if (i + 2 < rtf.size() && hex_value(rtf[i + 1]) >= 0 && hex_value(rtf[i + 2]) >= 0)
                    emit_byte(static_cast<char>(hex_value(rtf[i + 1]) * 16 + hex_value(rtf[i + 2])));
                i += 3;
            } else if (d == '\\' || d == '{' || d == '}') {
                emit_byte(d);
                ++i;
            } else if (d == '*') {
                stack.back().skip = true;
                ++i;
            } else if (d == '~') {
                emit_byte(' ');
                ++i;
            } else if (is_alpha(d)) {
                std::size_t s = i;
                while (i < rtf.size() && is_alpha(rtf[i])) ++i;
                const std::string_view word = rtf.substr(s, i - s);
                bool has_num = false;
                int num = 0;
                if (i < rtf.size() && (rtf[i] == '-' || is_digit(rtf[i]))) {
                    const std::size_t n = i++;
                    while (i < rtf.size() && is_digit(rtf[i])) ++i;
                    const auto r = std::from_chars(rtf.data() + n, rtf.data() + i, num);
                    if (r.ec != std::errc() || r.ptr != rtf.data() + i)
                        return std::nullopt;  // a sign without digits, or out of range
                    has_num = true;
                }
                if (i < rtf.size() && rtf[i] == ' ') ++i;
                if (std::find(std::begin(skipped), std::end(skipped), word) != std::end(skipped)) {
                    stack.back().skip = true;
                } else if (stack.back().skip) {
                } else if (word == "par" || word == "line") {
                    flush();
                    out += '\n';
                } else if (word == "tab") {
                    flush();
                    out += '\t';
                } else if (word == "uc" && has_num) {
                    if (num < 0 || num > 16) return std::nullopt;
                    stack.back().uc = num;
                } else if (word == "u" && has_num) {
                    if (num < -32768 || num > 65535) return std::nullopt;
                    emit_unit(static_cast<char16_t>(num < 0 ? num + 65536 : num));
                    skip_chars = stack.back().uc;
                }
            } else {
                ++i;  // another control symbol
            }
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else {
            emit_byte(c);
            ++i;
        }
    }
    flush();
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

}  // namespace common
