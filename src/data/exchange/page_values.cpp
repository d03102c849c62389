#include "data/exchange/page_values.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace data::exchange {

namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // U+3000
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";          // U+00A0

// The length of the padding at `s`'s front (back): blanks, tabs, CR, LF,
// U+3000, U+00A0.
std::size_t pad_front(std::string_view s) {
    std::size_t i = 0;
    for (;;) {
        if (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) {
            ++i;
        } else if (s.substr(i, 3) == kIdeographicSpace) {
            i += 3;
        } else if (s.substr(i, 2) == kNoBreakSpace) {
            i += 2;
        } else {
            return i;
        }
    }
}

std::size_t pad_back(std::string_view s) {
    std::size_t n = s.size();
    for (;;) {
        if (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r' || s[n - 1] == '\n')) {
            --n;
        } else if (n >= 3 && s.substr(n - 3, 3) == kIdeographicSpace) {
            n -= 3;
        } else if (n >= 2 && s.substr(n - 2, 2) == kNoBreakSpace) {
            n -= 2;
        } else {
            return s.size() - n;
        }
    }
}

std::string_view trimmed(std::string_view s) {
    // Most cells have no padding: neither end a blank nor a byte of U+3000
    // or U+00A0 there.
    if (s.empty()) return s;
    const auto pad_byte = [](char c, bool front) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == (front ? '\xE3' : '\x80') ||
               c == (front ? '\xC2' : '\xA0');
    };
    if (!pad_byte(s.front(), true) && !pad_byte(s.back(), false)) return s;
    const std::size_t front = pad_front(s);
    s.remove_prefix(front);
    s.remove_suffix(pad_back(s));
    return s;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!is_digit(c)) return false;
    return true;
}

int digits_value(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

// A date from its year text (1-3 digits ROC, 4 digits AD), month and day.
std::optional<common::Date> date_of(std::string_view y, std::string_view m, std::string_view d) {
    if (!all_digits(y) || !all_digits(m) || !all_digits(d)) return std::nullopt;
    if (y.size() > 4 || m.size() > 2 || d.size() > 2) return std::nullopt;
    int year = digits_value(y);
    if (y.size() < 4) {
        if (year < 1) return std::nullopt;
        year += common::kRocYearOffset;
    }
    const common::Date date{year, digits_value(m), digits_value(d)};
    if (!common::is_valid(date)) return std::nullopt;
    return date;
}

// The text inside the HTML tags of a cell ("<p style= color:red>+</p>" -> "+").
std::string text_outside_tags(std::string_view s) {
    std::string out;
    bool in_tag = false;
    for (char c : s) {
        if (c == '<') in_tag = true;
        else if (c == '>') in_tag = false;
        else if (!in_tag) out += c;
    }
    return out;
}

}  // namespace

NumberCell read_number_cell(std::string_view text) {
    const std::string_view t = trimmed(text);
    // A cell that begins with a digit is no blank one.
    if (t.empty() || !is_digit(t[0])) {
        if (t.empty() || t == "-" || t == "--" || t == "---" || t == "X" || t == "N/A" || t == "NA")
            return {CellKind::blank, 0};
        // "--- " and " ---" are trimmed above; "----" and the like too.
        if (t.find_first_not_of('-') == std::string_view::npos) return {CellKind::blank, 0};
    }
    if (t.size() > 48) return {CellKind::bad, 0};
    char buf[64];
    std::size_t n = 0;
    std::size_t i = 0;
    if (t[0] == '+' || t[0] == '-') {
        if (t[0] == '-') buf[n++] = '-';
        i = 1;
    }
    bool digits = false, point = false;
    // The digits as a whole number, while there are at most 15 of them, and
    // how many stand after the point.
    std::int64_t whole = 0;
    int count = 0, after = 0;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (is_digit(c)) {
            buf[n++] = c;
            digits = true;
            if (++count <= 15) whole = whole * 10 + (c - '0');
            if (point) ++after;
        } else if (c == ',') {
            // A comma stands only between digits.
            if (!digits || point || i + 1 >= t.size() || !is_digit(t[i + 1])) return {CellKind::bad, 0};
        } else if (c == '.') {
            if (!digits || point) return {CellKind::bad, 0};
            point = true;
            buf[n++] = c;
        } else {
            return {CellKind::bad, 0};
        }
    }
    if (!digits || buf[n - 1] == '.') return {CellKind::bad, 0};
    if (count <= 15) {
        // The whole number and the power of ten are exact in a double: one
        // division rounds once, to the double nearest the decimal, the one
        // from_chars reads.
        static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double v = static_cast<double>(whole) / kTens[after];
        return {CellKind::value, buf[0] == '-' ? -v : v};
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(buf, buf + n, v);
    if (ec != std::errc() || end != buf + n) return {CellKind::bad, 0};
    return {CellKind::value, v};
}

Figure page_figure(std::string_view text) {
    const NumberCell c = read_number_cell(text);
    if (c.kind != CellKind::value) return std::nullopt;
    return c.value;
}

Figure page_figure(const common::JsonValue& cell) {
    if (cell.is_number()) return cell.number;
    if (cell.is_string()) return page_figure(cell.text);
    return std::nullopt;
}

std::string cell_text(const common::JsonValue& cell) {
    switch (cell.kind) {
    case common::JsonValue::Kind::string:
    case common::JsonValue::Kind::number: return cell.text;
    case common::JsonValue::Kind::boolean: return cell.boolean ? "true" : "false";
    default: return {};
    }
}

PageSign read_sign_cell(std::string_view text) {
    const std::string inner = text_outside_tags(text);
    const std::string_view t = trimmed(inner);
    if (t.empty()) return PageSign::flat;
    if (t == "+" || t == "＋") return PageSign::up;
    if (t == "-" || t == "－") return PageSign::down;
    if (t == "X" || t == "x") return PageSign::no_compare;
    return PageSign::unknown;
}

PageChange read_change_cell(std::string_view text) {
    PageChange out;
    const std::string_view t = trimmed(text);
    if (t.substr(0, 3) == "除") {  // 除息, 除權, 除權息
        out.no_compare = true;
        out.ex_mark = true;
        return out;
    }
    if (!t.empty() && (t[0] == 'X' || t[0] == 'x')) {
        out.no_compare = true;
        return out;
    }
    out.value = page_figure(t);
    return out;
}

std::optional<common::Date> read_page_date(std::string_view text) {
    std::string_view t = trimmed(text);
    // TPEx marks some dates with a star.
    for (;;) {
        if (!t.empty() && t.back() == '*') {
            t.remove_suffix(1);
        } else if (t.size() >= 3 && t.substr(t.size() - 3) == "＊") {
            t.remove_suffix(3);
        } else {
            break;
        }
        t = trimmed(t);
    }
    if (t.empty() || t.size() > 32) return std::nullopt;
    // 113年03月04日
    constexpr std::string_view kYear = "年", kMonth = "月", kDay = "日";
    if (const std::size_t y = t.find(kYear); y != std::string_view::npos) {
        const std::size_t m = t.find(kMonth, y);
        if (m == std::string_view::npos) return std::nullopt;
        const std::size_t d = t.find(kDay, m);
        if (d == std::string_view::npos || d + kDay.size() != t.size()) return std::nullopt;
        return date_of(trimmed(t.substr(0, y)), trimmed(t.substr(y + kYear.size(), m - y - kYear.size())),
                       trimmed(t.substr(m + kMonth.size(), d - m - kMonth.size())));
    }
    const std::size_t sep = t.find_first_of("/-");
    if (sep != std::string_view::npos) {
        const char c = t[sep];
        const std::size_t sep2 = t.find(c, sep + 1);
        if (sep2 == std::string_view::npos) return std::nullopt;
        return date_of(t.substr(0, sep), t.substr(sep + 1, sep2 - sep - 1), t.substr(sep2 + 1));
    }
    if (!all_digits(t)) return std::nullopt;
    switch (t.size()) {
    case 8: return date_of(t.substr(0, 4), t.substr(4, 2), t.substr(6, 2));
    case 7: return date_of(t.substr(0, 3), t.substr(3, 2), t.substr(5, 2));
    case 6: return date_of(t.substr(0, 2), t.substr(2, 2), t.substr(4, 2));
    default: return std::nullopt;
    }
}

std::string shown_date(const common::Date& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", d.year, d.month, d.day);
    return buf;
}

std::string clean_name(std::string_view text) { return std::string(trimmed(text)); }

std::string header_key(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    std::size_t i = 0;
    while (i < field.size()) {
        const char c = field[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (field.substr(i, 3) == kIdeographicSpace) {
            i += 3;
        } else if (field.substr(i, 2) == kNoBreakSpace) {
            i += 2;
        } else if (c == '<' && i + 2 < field.size() && (field[i + 1] == 'b' || field[i + 1] == 'B') &&
                   (field[i + 2] == 'r' || field[i + 2] == 'R')) {
            const std::size_t close = field.find('>', i);
            i = close == std::string_view::npos ? field.size() : close + 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

bool looks_like_block_page(std::string_view body) {
    return body.find("FOR SECURITY REASONS") != std::string_view::npos ||
           body.find("因為安全性考量") != std::string_view::npos;
}

bool looks_like_html(std::string_view body) {
    if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
    const std::size_t i = body.find_first_not_of(" \t\r\n");
    return i != std::string_view::npos && body[i] == '<';
}

}  // namespace data::exchange
