#include "radar/editor/rda_file.h"

#include <cmath>

#include "common/errors.h"
#include "common/records.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "data/db/user_errors.h"
#include "radar/editor/result_files.h"
#include "script/token_text.h"

namespace radar {

namespace {

std::string shift_code(std::string_view token, int by) {
    std::string out;
    int k = 0;
    for (const std::string& ch : common::split_chars(token)) {
        if (k++ < 3 && ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9')
            out += static_cast<char>('0' + (ch[0] - '0' + by) % 10);
        else out += ch;
    }
    return out;
}

[[noreturn]] void damaged(const std::string& path, const std::string& why) {
    throw RdaError("程式檔 " + path + " 內容有誤：" + why);
}

}  // namespace

std::string hide_token(std::string_view token) { return shift_code(token, kHiddenShift); }
std::string reveal_token(std::string_view token) { return shift_code(token, 10 - kHiddenShift); }

RdaProgram read_rda_file(const std::string& path) {
    RdaProgram p;
    try {
        const std::string text = common::read_text_file(path);
        if (!records_end_closed(text)) damaged(path, "檔案在最後一列的結尾前中斷");
        common::RecordReader r(text, path);
        while (!r.at_end()) {
            const double raw = r.read_number();
            if (raw != std::floor(raw)) damaged(path, "列的函數個數不是整數");
            if (p.lines.empty() && raw < 0) p.hidden = true;
            const double count = std::fabs(raw);
            if (p.lines.size() >= static_cast<std::size_t>(kMaxLines)) damaged(path, too_many_lines_message());
            if (count > kMaxLineTokens) damaged(path, too_many_tokens_message());
            std::vector<std::string> tokens;
            for (int k = 0; k < static_cast<int>(count); ++k) {
                std::string t = r.read_text();
                if (p.hidden) t = reveal_token(t);
                if (t == "024") t = "024U◎0";
                if (t.find('|') != std::string::npos) damaged(path, "函數含有 | 字元");
                if (!common::is_plain_record_text(t)) damaged(path, "函數含有控制字元或雙引號");
                tokens.push_back(std::move(t));
            }
            p.lines.push_back(script::join_line_tokens(tokens));
        }
    } catch (const RdaError&) {
        throw;
    } catch (const std::exception& e) {
        throw RdaError(db::logged_message(e));
    }
    if (p.lines.empty()) p.lines.emplace_back();
    return p;
}

std::string rda_text(const std::vector<std::string>& lines) {
    common::RecordWriter w;
    for (const std::string& line : lines) {
        const std::vector<std::string> tokens = script::split_line_tokens(line);
        w.number_line(static_cast<double>(tokens.size()));
        for (const std::string& t : tokens) w.plain_text_line(t);
    }
    return w.str();
}

void write_rda_file(const std::string& path, const std::vector<std::string>& lines) {
    try {
        common::write_text_file(path, rda_text(lines));
    } catch (const common::EncodingError& e) {
        if (e.line() <= 0) throw;
        // The file's line of the character is told as the program's line
        // that holds it: each program line is its count and then its tokens.
        int file_line = 1;
        int program_line = 0;
        for (const std::string& line : lines) {
            const int next = file_line + 1 + static_cast<int>(script::split_line_tokens(line).size());
            ++program_line;
            if (e.line() < next) break;
            file_line = next;
        }
        throw common::EncodingError(e.offset(), e.detail(), e.character(), program_line).with_source(e.source());
    }
}

std::string listing_text(const std::vector<LineRows>& rows) {
    std::string out;
    for (const LineRows& line : rows)
        for (const std::string& row : line)
            if (!row.empty()) out += shown_row_text(row) + "\r\n";
    return out;
}

}  // namespace radar
