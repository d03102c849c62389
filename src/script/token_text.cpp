#include "script/token_text.h"

#include <array>

#include "common/numbers.h"
#include "common/strings.h"

namespace script {

namespace {

std::vector<std::string> split_at(std::string_view text, char sep, std::string_view append = {}) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == sep) {
            parts.push_back(part + std::string(append));
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part + std::string(append));
    return parts;
}

constexpr std::array<const char*, 4> kReservedChars{"\"", "~", "～", "|"};

}  // namespace

std::string code_text(int code) {
    std::string s = std::to_string(code);
    return std::string(s.size() < 3 ? 3 - s.size() : 0, '0') + s;
}

std::string fixed_part(std::string_view token) { return std::string(token.substr(0, token.find('['))); }

std::string name_list(std::string_view token) {
    const std::size_t b = token.find('[');
    if (b == std::string_view::npos) return {};
    return common::left_chars(token.substr(b + 1), kNameListChars);
}

std::vector<std::string> split_line_tokens(std::string_view line) {
    if (line.empty()) return {};
    return split_at(line, '|');
}

std::vector<std::string> split_slash_params(std::string_view text) { return split_at(text, '/'); }

std::vector<std::string> split_hash_params(std::string_view text) { return split_at(text, '#', "#"); }

std::vector<std::string> split_bracket_params(std::string_view text) { return split_at(text, '['); }

std::string join_line_tokens(const std::vector<std::string>& tokens) {
    std::string line;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0) line += '|';
        line += tokens[i];
    }
    return line;
}

std::string get_bars_ago_text(std::string_view bars_ago) {
    if (bars_ago == "0") return " ";
    if (common::is_numeric(bars_ago)) return "前" + std::string(bars_ago);
    return "前V" + std::string(bars_ago);
}

std::string get_bar_pos_char(std::string_view answer) {
    const std::string last = common::right_chars(answer, 1);
    if (last.empty() || last == " ") return "0";
    return last;
}

std::string make_period_suffix(std::string_view bars_ago_text, std::string_view period_name) {
    if (bars_ago_text == " ") return std::string(period_name) + "_";
    if (bars_ago_text.starts_with("前")) return std::string(bars_ago_text) + "_" + std::string(period_name) + "_";
    return "前" + std::string(bars_ago_text) + "_" + std::string(period_name) + "_";
}

std::string line_label(int line) { return pad_left(std::to_string(line * 10), 4); }

std::string pad_left(std::string_view text, int width) {
    const int len = static_cast<int>(common::char_count(text));
    if (len >= width) return std::string(text);
    return std::string(width - len, ' ') + std::string(text);
}

std::optional<std::string> reserved_char_in(std::string_view text) {
    for (const std::string& c : common::split_chars(text))
        for (const char* r : kReservedChars)
            if (c == r) return c;
    return std::nullopt;
}

std::optional<std::string> check_entry_text(std::string_view text, EntryKind kind) {
    const char* what = kind == EntryKind::name ? "變數名稱" : "文字";
    if (kind == EntryKind::name) {
        if (text.empty()) return std::string("變數名稱不可空白");
        for (const std::string& c : common::split_chars(text))
            if (c == "/" || c == "[" || c == "#") return std::string(what) + "請勿使用 [" + c + "] 字元";
    }
    if (const auto c = reserved_char_in(text)) return std::string(what) + "請勿使用 [" + *c + "] 字元";
    if (kind == EntryKind::field && text.find('/') != std::string_view::npos)
        return std::string(what) + "請勿使用 [/] 字元";
    if (kind == EntryKind::name && common::char_count(text) > static_cast<std::size_t>(kMaxCustomNameChars))
        return "變數名稱不可超過" + std::to_string(kMaxCustomNameChars) + "個字元";
    return std::nullopt;
}

}  // namespace script
