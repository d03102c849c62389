#include "script/line_layout.h"

#include "common/strings.h"

namespace script {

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

}  // namespace script
