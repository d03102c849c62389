#include "strategy/platform/preparation.h"

#include <algorithm>
#include <array>

#include "script/code_table.h"
#include "strategy/program/token.h"

namespace strategy::platform {

namespace {

const std::string kEmpty;

}  // namespace

// The codes with a period letter, with 054 (period "A") and less the codes
// whose values read no bar series (162, 163, 165-168, 177, 189, 203, 204,
// 210: a run in their period gives what it gives in the day period, so that
// period need not be built); script/code_table.cpp names the exceptions.
bool has_period_letter(int code) { return script::loads_period(code); }

const std::string& PreparedProgram::first_token(int line) const { return token(line, 1); }

const std::string& PreparedProgram::token(int line, int t) const {
    if (line < 0 || line > line_count) return kEmpty;
    const auto& row = tok_matrix[static_cast<std::size_t>(line)];
    if (t < 0 || t >= static_cast<int>(row.size())) return kEmpty;
    return row[static_cast<std::size_t>(t)];
}

PreparedProgram prepare_program(const Program& program,
                                const std::function<void(const std::vector<std::string>&, int)>& check_line) {
    PreparedProgram out;
    out.line_count = program.line_count();
    out.tok_counts.assign(static_cast<std::size_t>(out.line_count + 1), 0);
    out.tok_matrix.assign(static_cast<std::size_t>(out.line_count + 1), {});
    // Uses of the characters 64..78: the one before A, then A..N.
    std::array<int, 15> uses{};
    for (int k = 1; k <= out.line_count; ++k) {
        std::vector<std::string> toks = program.line_tokens(k);
        if (check_line) check_line(toks, k);
        out.tok_counts[static_cast<std::size_t>(k)] = static_cast<int>(toks.size());
        out.max_tokens = std::max(out.max_tokens, static_cast<int>(toks.size()));
        for (const std::string& t : toks) {
            const int code = token_code(t);
            if (!has_period_letter(code)) continue;
            if (code == 54) {
                ++uses[1];
                continue;
            }
            const std::string letter = script::read_field(t, period_letter_field(code));
            if (letter.size() != 1) continue;
            const int c = static_cast<unsigned char>(letter[0]);
            if (c >= 64 && c <= 78) ++uses[static_cast<std::size_t>(c - 64)];
        }
        auto& row = out.tok_matrix[static_cast<std::size_t>(k)];
        row.reserve(toks.size() + 1);
        row.emplace_back();
        for (std::string& t : toks) row.push_back(std::move(t));
    }
    out.period_mask = std::string(uses[1] > 0 ? "d" : " ") + (uses[2] > 0 ? "w" : " ") + (uses[3] > 0 ? "m" : " ");
    out.period_flags.clear();
    for (int letter = 'D'; letter <= 'N'; ++letter)
        out.period_flags += uses[static_cast<std::size_t>(letter - 64)] > 0 || letter == 'L' ? '1' : '0';
    return out;
}

}  // namespace strategy::platform
