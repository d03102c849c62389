#pragma once
// Program preparation before a scan or a single-stock run: the token matrix
// of the edited lines, and which bar periods the program reads.

#include <functional>
#include <string>
#include <vector>

#include "strategy/program/program.h"

namespace strategy::platform {

struct PreparedProgram {
    int line_count = 0;
    std::vector<int> tok_counts;                       // per line 0..line_count
    std::vector<std::vector<std::string>> tok_matrix;  // [line][t], t from 1; row 0 and column 0 empty
    int max_tokens = 0;                                // the largest token count of a line
    std::string period_mask = "   ";                   // "d"/"w"/"m" where letters A, B, C are used
    std::string period_flags = "00000000100";          // D..N: 5..135 minutes, day, week, month; L always set

    // The first token of a line ("" for an empty line).
    const std::string& first_token(int line) const;
    const std::string& token(int line, int t) const;
};

// Whether a run counts a token code's period letter among the periods it
// builds (script::loads_period).
bool has_period_letter(int code);

// Prepares the program; `check_line` (the per-line syntax check, which
// reports its own message) is called for every line with its tokens and
// number. The caller reports an empty program (max_tokens below 1).
PreparedProgram prepare_program(const Program& program,
                                const std::function<void(const std::vector<std::string>&, int)>& check_line = {});

}  // namespace strategy::platform
