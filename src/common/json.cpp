#include "common/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace common {

JsonError::JsonError(std::size_t offset, const std::string& detail)
    : std::runtime_error("JSON 第 " + std::to_string(offset) + " 位元組：" + detail),
      offset_(offset),
      detail_(detail) {}

const JsonValue* JsonValue::find(std::string_view key) const {
    if (kind != Kind::object) return nullptr;
    for (const JsonMember& m : members)
        if (m.key == key) return &m.value;
    return nullptr;
}

namespace {

void append_utf8(std::string& out, std::uint32_t cp) {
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

class Reader {
public:
    Reader(std::string_view text, const JsonLimits& limits) : s_(text), limits_(limits) {}

    JsonValue read_document() {
        if (s_.size() > limits_.max_bytes)
            fail(limits_.max_bytes, "資料超過大小上限 " + std::to_string(limits_.max_bytes) + " 位元組");
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        skip_space();
        JsonValue v;
        read_value(v, 0);
        skip_space();
        if (pos_ != s_.size()) fail(pos_, "資料結尾之後還有內容");
        return v;
    }

private:
    [[noreturn]] void fail(std::size_t at, const std::string& what) const { throw JsonError(at, what); }

    std::string shown_char(std::size_t at) const {
        const unsigned char c = static_cast<unsigned char>(s_[at]);
        if (c >= 0x20 && c < 0x7F) return "「" + std::string(1, static_cast<char>(c)) + "」";
        char buf[8];
        std::snprintf(buf, sizeof buf, "0x%02X", c);
        return buf;
    }

    void skip_space() {
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
            ++pos_;
        }
    }

    void count_value() {
        if (++values_ > limits_.max_values) fail(pos_, "值的個數超過上限 " + std::to_string(limits_.max_values));
    }

    // Each value is read into its place in the document (`v`, made empty),
    // never made aside and moved there: a page's table holds many thousands.
    void read_value(JsonValue& v, int depth) {
        if (pos_ >= s_.size()) fail(pos_, "資料不完整（缺少值）");
        count_value();
        const char c = s_[pos_];
        switch (c) {
        case '{': return read_object(v, depth + 1);
        case '[': return read_array(v, depth + 1);
        case '"':
            v.kind = JsonValue::Kind::string;
            read_string(v.text);
            return;
        case 't': return read_word(v, "true", JsonValue::Kind::boolean, true);
        case 'f': return read_word(v, "false", JsonValue::Kind::boolean, false);
        case 'n': return read_word(v, "null", JsonValue::Kind::null, false);
        default:
            if (c == '-' || (c >= '0' && c <= '9')) return read_number(v);
            fail(pos_, "非預期的字元" + shown_char(pos_));
        }
    }

    void read_word(JsonValue& v, std::string_view word, JsonValue::Kind kind, bool b) {
        if (s_.substr(pos_, word.size()) != word) fail(pos_, "非預期的字元" + shown_char(pos_));
        pos_ += word.size();
        v.kind = kind;
        v.boolean = b;
    }

    void read_number(JsonValue& v) {
        const std::size_t start = pos_;
        auto digit = [&](std::size_t i) { return i < s_.size() && s_[i] >= '0' && s_[i] <= '9'; };
        if (s_[pos_] == '-') ++pos_;
        if (!digit(pos_)) fail(pos_, "數字格式錯誤");
        if (s_[pos_] == '0') {
            ++pos_;
            if (digit(pos_)) fail(pos_, "數字不可有前導的 0");
        } else {
            while (digit(pos_)) ++pos_;
        }
        if (pos_ < s_.size() && s_[pos_] == '.') {
            ++pos_;
            if (!digit(pos_)) fail(pos_, "數字格式錯誤（小數點後沒有數字）");
            while (digit(pos_)) ++pos_;
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            if (!digit(pos_)) fail(pos_, "數字格式錯誤（指數沒有數字）");
            while (digit(pos_)) ++pos_;
        }
        v.kind = JsonValue::Kind::number;
        v.text.assign(s_.substr(start, pos_ - start));
        const char* first = v.text.data();
        const char* last = first + v.text.size();
        const auto [end, ec] = std::from_chars(first, last, v.number);
        if (ec == std::errc::result_out_of_range) {
            // Beyond the double range: the text stays, the value saturates
            // (to zero for a large negative exponent).
            const std::size_t e = v.text.find_first_of("eE");
            const bool tiny = e != std::string::npos && e + 1 < v.text.size() && v.text[e + 1] == '-';
            v.number = tiny ? 0.0 : HUGE_VAL;
            if (v.text[0] == '-') v.number = -v.number;
        } else if (ec != std::errc() || end != last) {
            fail(start, "數字格式錯誤");
        }
    }

    std::uint32_t read_hex4() {
        if (s_.size() - pos_ < 4) fail(pos_, "\\u 之後應有四位十六進位數字");
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = s_[pos_ + i];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<std::uint32_t>(c - 'A' + 10);
            else fail(pos_ + i, "\\u 之後應有四位十六進位數字");
        }
        pos_ += 4;
        return v;
    }

    // A UTF-8 sequence starting at pos_ (its lead byte is 0x80 or above):
    // checked and copied.
    void copy_utf8(std::string& out) {
        const unsigned char b0 = static_cast<unsigned char>(s_[pos_]);
        int n = 0;
        std::uint32_t min = 0;
        if (b0 >= 0xC2 && b0 <= 0xDF) n = 1, min = 0x80;
        else if (b0 >= 0xE0 && b0 <= 0xEF) n = 2, min = 0x800;
        else if (b0 >= 0xF0 && b0 <= 0xF4) n = 3, min = 0x10000;
        else fail(pos_, "字串不是正確的 UTF-8");
        if (s_.size() - pos_ <= static_cast<std::size_t>(n)) fail(pos_, "字串不是正確的 UTF-8");
        std::uint32_t cp = b0 & (0x3F >> n);
        for (int i = 1; i <= n; ++i) {
            const unsigned char b = static_cast<unsigned char>(s_[pos_ + i]);
            if ((b & 0xC0) != 0x80) fail(pos_, "字串不是正確的 UTF-8");
            cp = (cp << 6) | (b & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) fail(pos_, "字串不是正確的 UTF-8");
        out.append(s_.substr(pos_, static_cast<std::size_t>(n) + 1));
        pos_ += static_cast<std::size_t>(n) + 1;
    }

    void read_string(std::string& out) {
        const std::size_t open = pos_;
        ++pos_;  // the opening quote
        out.clear();
        for (;;) {
            if (pos_ >= s_.size()) fail(open, "字串沒有結束");
            const unsigned char c = static_cast<unsigned char>(s_[pos_]);
            if (c == '"') {
                ++pos_;
                return;
            }
            if (c < 0x20) fail(pos_, "字串中有未跳脫的控制字元");
            if (c >= 0x80) {
                copy_utf8(out);
                continue;
            }
            if (c != '\\') {
                // Plain ASCII runs are copied at once.
                std::size_t end = pos_ + 1;
                while (end < s_.size()) {
                    const unsigned char d = static_cast<unsigned char>(s_[end]);
                    if (d == '"' || d == '\\' || d < 0x20 || d >= 0x80) break;
                    ++end;
                }
                out.append(s_.substr(pos_, end - pos_));
                pos_ = end;
                continue;
            }
            const std::size_t esc = pos_;
            ++pos_;
            if (pos_ >= s_.size()) fail(open, "字串沒有結束");
            switch (s_[pos_++]) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                std::uint32_t cp = read_hex4();
                if (cp >= 0xDC00 && cp <= 0xDFFF) fail(esc, "不成對的代理字元 \\u");
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (s_.substr(pos_, 2) != "\\u") fail(esc, "不成對的代理字元 \\u");
                    pos_ += 2;
                    const std::uint32_t low = read_hex4();
                    if (low < 0xDC00 || low > 0xDFFF) fail(esc, "不成對的代理字元 \\u");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                append_utf8(out, cp);
                break;
            }
            default: fail(esc, "不明的跳脫字元");
            }
        }
    }

    void enter(int depth) const {
        if (depth > limits_.max_depth) fail(pos_, "巢狀層數超過上限 " + std::to_string(limits_.max_depth));
    }

    void read_array(JsonValue& v, int depth) {
        enter(depth);
        v.kind = JsonValue::Kind::array;
        ++pos_;
        skip_space();
        if (pos_ < s_.size() && s_[pos_] == ']') {
            ++pos_;
            return;
        }
        for (;;) {
            skip_space();
            read_value(v.items.emplace_back(), depth);
            // The rows of a table are arrays of one length: an array gets,
            // with its first item, room for as many as the array before it
            // at its depth had (a few dozen at most).
            if (v.items.size() == 1) v.items.reserve(std::min(kMostReserved, last_length(depth)));
            skip_space();
            if (pos_ >= s_.size()) fail(pos_, "資料不完整（缺少「]」）");
            if (s_[pos_] == ',') {
                ++pos_;
                skip_space();
                if (pos_ < s_.size() && s_[pos_] == ']') fail(pos_, "「]」之前多了逗號");
                continue;
            }
            if (s_[pos_] == ']') {
                ++pos_;
                last_length(depth) = v.items.size();
                return;
            }
            fail(pos_, "應為「,」或「]」，卻是" + shown_char(pos_));
        }
    }

    void read_object(JsonValue& v, int depth) {
        enter(depth);
        v.kind = JsonValue::Kind::object;
        ++pos_;
        skip_space();
        if (pos_ < s_.size() && s_[pos_] == '}') {
            ++pos_;
            return;
        }
        for (;;) {
            skip_space();
            if (pos_ >= s_.size()) fail(pos_, "資料不完整（缺少「}」）");
            if (s_[pos_] != '"') fail(pos_, "物件的名稱應為字串，卻是" + shown_char(pos_));
            JsonMember& m = v.members.emplace_back();
            read_string(m.key);
            skip_space();
            if (pos_ >= s_.size() || s_[pos_] != ':') fail(pos_, "缺少「:」");
            ++pos_;
            skip_space();
            read_value(m.value, depth);
            skip_space();
            if (pos_ >= s_.size()) fail(pos_, "資料不完整（缺少「}」）");
            if (s_[pos_] == ',') {
                ++pos_;
                skip_space();
                if (pos_ < s_.size() && s_[pos_] == '}') fail(pos_, "「}」之前多了逗號");
                continue;
            }
            if (s_[pos_] == '}') {
                ++pos_;
                return;
            }
            fail(pos_, "應為「,」或「}」，卻是" + shown_char(pos_));
        }
    }

    // The length of the array read last at `depth`.
    std::size_t& last_length(int depth) {
        const auto d = static_cast<std::size_t>(depth);
        if (d >= last_lengths_.size()) last_lengths_.resize(d + 1, 0);
        return last_lengths_[d];
    }

    static constexpr std::size_t kMostReserved = 64;
    std::string_view s_;
    const JsonLimits& limits_;
    std::size_t pos_ = 0;
    std::size_t values_ = 0;
    std::vector<std::size_t> last_lengths_;
};

}  // namespace

JsonValue parse_json(std::string_view text, const JsonLimits& limits) { return Reader(text, limits).read_document(); }

}  // namespace common
