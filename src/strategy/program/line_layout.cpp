#include "strategy/program/line_layout.h"

#include "common/strings.h"
#include "script/code_table.h"

namespace strategy {

namespace {

std::string join(const std::vector<std::string>& chars, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to && i < chars.size(); ++i) out += chars[i];
    return out;
}

}  // namespace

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
