#include "strategy/program/line_layout.h"

#include "common/strings.h"
#include "script/code_table.h"

namespace strategy {

namespace {

constexpr std::string_view kIdeoSpace = "\u3000";
constexpr int kMaxIndentRemoved = 15;

int label_length(int line) { return line >= 1000 ? 5 : 4; }

bool is_blank(const std::string& c, bool ascii_blanks) { return c == kIdeoSpace || (ascii_blanks && c == " "); }

std::string join(const std::vector<std::string>& chars, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to && i < chars.size(); ++i) out += chars[i];
    return out;
}

std::string indentation(int level) {
    std::string out;
    for (int i = 0; i < level; ++i) out += kIdeoSpace;
    return out;
}

}  // namespace

LineLayout lay_out_line(const std::vector<std::string>& items, double area_width, const TextWidth& width) {
    LineLayout out;
    const double full_at = area_width - kRowFullMargin;
    std::string row;
    double x = kRowStartX;
    int r = 0;
    for (const std::string& item : items) {
        const std::string printed = item + kRowSeparator;
        x += width(printed);
        row += printed;
        if (x >= full_at) {
            out.rows[r] = row;
            row = kContinuationPrefix;
            if (r == kMaxLineRows - 1) {
                out.overflow = true;
                return out;
            }
            ++r;
            x = kContinuationX;
        }
        out.places.push_back({r, x});
    }
    out.rows[r] = row;
    return out;
}

int display_row_count(const LineRows& rows) {
    int n = 1;
    while (n < kMaxLineRows && !rows[n].empty()) ++n;
    return n;
}

int last_used_row(const LineRows& rows) {
    for (int r = kMaxLineRows - 1; r >= 1; --r)
        if (!rows[r].empty()) return r;
    return 0;
}

std::string relabel_row(const std::string& row0, int from, int to) {
    if (row0.empty()) return row0;
    const auto chars = common::split_chars(row0);
    return line_label(to) + join(chars, label_length(from), chars.size());
}

std::string row_keyword(const std::string& row0, int line) {
    const auto chars = common::split_chars(row0);
    std::size_t i = label_length(line);
    while (i < chars.size() && is_blank(chars[i], true)) ++i;
    std::string word = join(chars, i, i + 3);
    while (word.ends_with(kIdeoSpace)) word.resize(word.size() - kIdeoSpace.size());
    return common::trim(word);
}

bool keyword_closes_block(std::string_view keyword) { return keyword == "Els" || keyword == "End" || keyword == "Nex"; }

bool keyword_opens_block(std::string_view keyword) {
    return keyword == "If" || keyword == "Els" || keyword == "For" || keyword == "Sub";
}

std::string indent_row(const std::string& text, int row, int line, int level, bool ascii_blanks) {
    if (text.empty()) return text;
    const auto chars = common::split_chars(text);
    // Row 0 keeps its label and the character after it (the separator); a
    // continuation row keeps its prefix.
    const std::size_t head = row == 0 ? label_length(line) : 3;
    std::size_t rest = head + (row == 0 ? 1 : 0);
    for (int n = 0; n < kMaxIndentRemoved && rest < chars.size() && is_blank(chars[rest], ascii_blanks); ++n) ++rest;
    std::string out = join(chars, 0, head) + indentation(level);
    if (row == 0 && head < chars.size()) out += chars[head];
    return out + join(chars, rest, chars.size());
}

void indent_listing_rows(std::vector<LineRows>& rows) {
    int depth = 0;
    for (std::size_t j = 0; j < rows.size(); ++j) {
        const int line = static_cast<int>(j) + 1;
        LineRows& l = rows[j];
        const std::string keyword = row_keyword(l[0], line);
        if (keyword_closes_block(keyword)) --depth;
        for (int r = 0; r < kMaxLineRows; ++r)
            if (r == 0 || !l[r].empty()) l[r] = indent_row(l[r], r, line, depth, true);
        if (keyword_opens_block(keyword)) ++depth;
    }
}

std::string listing_text(const std::vector<LineRows>& rows) {
    std::string out;
    for (const LineRows& l : rows)
        for (const std::string& r : l)
            if (!r.empty()) out += r + "\r\n";
    return out;
}

// The codes with a period letter, less those whose values read no bar series
// (162, 163, 165-168, 177, 189, 203, 204, 210: shifting them changes no
// value) and 201; script/code_table.cpp names the exceptions.
bool shifts_period(int code) { return script::shifts_period(code); }

std::string shift_token_period(const std::string& token, int step) {
    const int code = token_code(token);
    if (!shifts_period(code)) return token;
    const std::size_t pos = period_letter_field(code).pos;
    auto chars = common::split_chars(token);
    if (chars.size() < pos || chars[pos - 1].size() != 1) return token;
    const char c = chars[pos - 1][0];
    char shifted;
    if (step > 0) shifted = c >= 'N' ? 'N' : static_cast<char>(c + 1);
    else shifted = c >= 'E' ? static_cast<char>(c - 1) : 'D';
    chars[pos - 1] = std::string(1, shifted);
    return join(chars, 0, chars.size());
}

void shift_program_periods(Program& program, int step) {
    for (int i = 1; i <= program.line_count(); ++i) {
        if (program.line(i).empty()) continue;
        std::vector<std::string> tokens = program.line_tokens(i);
        for (std::string& t : tokens) t = shift_token_period(t, step);
        program.set_line(i, tokens);
    }
}

}  // namespace strategy
