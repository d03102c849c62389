#pragma once
// A screening program as the run sees it: lines of tokens joined by "|"
// (line i shown as i * 10), the token codes, the block structure check and
// what the program needs loaded (which bar periods, the concentration term).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "radar/run_state.h"
#include "radar/terms.h"
#include "script/code_table.h"
#include "script/token_text.h"

namespace radar {

// Statement and operator codes of the first three characters of a token.
namespace code = script::code;

// The tokens of one program line (empty line: none); the text after the last
// "|" is the last token.
std::vector<std::string> split_line_tokens(std::string_view line);

// The number in a token's first three characters; -1 when they are not three
// digits (an empty token included). Both script languages code tokens alike.
using script::token_code;

// What a program needs of a run, read from its tokens.
struct ProgramNeeds {
    int max_toks = -1;                   // the largest token count of a line; -1 without lines
    std::string dwm_flags = "   ";       // "d", "w", "m" or blanks
    std::string min_flags = "00000000";  // "1" for each minute period "D".."K" used
    bool uses_concentration = false;     // some token is code 156
    // What the tokens can read of the daily series, all of them together
    // (terms.h day_reach); nothing when some token's reach is unbounded.
    std::optional<DayReach> day_reach = DayReach{};
};

// Splits every line into state.tok_matrix and state.tok_counts, sets
// state.line_count and returns what the tokens need.
ProgramNeeds build_tok_matrix(RunState& state, const std::vector<std::string>& line_toks);

// The target line of a Goto token: the line number in characters 4 to 13,
// divided by 10 and rounded halves to even.
int goto_target(std::string_view token);

// Whether each evaluation of the program reads nothing that an evaluation
// before it left but the variables A to L (which the state notes as they are
// read): no Goto, no array lines, and only terms that read the bar series,
// the databases and the variables, and that write no more than the work rows
// and the last cross (cleared before each evaluation of such a program).
// Range, level, swing and array terms leave values for later terms and read
// them: a program holding any of them depends on the order of evaluation.
bool evaluations_stand_alone(const RunState& state);

// The block structure and Goto checks, in order; the message of the first
// fault, nothing when the program passes.
std::optional<std::string> check_prg_structure(const RunState& state);

}  // namespace radar
