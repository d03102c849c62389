#pragma once
// A screening program as the run sees it: lines of tokens joined by "|"
// (line i shown as i * 10), the token codes, the block structure check and
// what the program needs loaded (which bar periods, the concentration term).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "radar/run_state.h"
#include "strategy/program/token.h"

namespace radar {

// Statement and operator codes of the first three characters of a token.
namespace code {
inline constexpr int plus = 0, minus = 1, times = 2, divide = 3, int_divide = 4, mod = 5;
inline constexpr int open_paren = 6, close_paren = 7;
inline constexpr int eq = 8, gt = 9, ge = 10, lt = 11, le = 12, ne = 13;
inline constexpr int and_ = 14, or_ = 15, not_ = 16;
inline constexpr int if_ = 17, elseif = 18, else_ = 19, end_if = 20, goto_ = 22, exit = 23, show = 24;
inline constexpr int number = 25, print = 30;
inline constexpr int first_variable = 100, last_variable = 111;
inline constexpr int power = 120, xor_ = 121;
inline constexpr int first_array = 140, last_array = 149;
inline constexpr int concentration = 156, load_array = 190;
}  // namespace code

// The tokens of one program line (empty line: none); the text after the last
// "|" is the last token.
std::vector<std::string> split_line_tokens(std::string_view line);

// The number in a token's first three characters; -1 when they are not three
// digits (an empty token included). Both script languages code tokens alike.
using strategy::token_code;

// What a program needs of a run, read from its tokens.
struct ProgramNeeds {
    int max_toks = -1;                 // the largest token count of a line; -1 without lines
    std::string dwm_flags = "   ";     // "d", "w", "m" or blanks
    std::string min_flags = "00000000";  // "1" for each minute period "D".."K" used
    bool uses_concentration = false;   // some token is code 156
};

// Splits every line into state.tok_matrix and state.tok_counts, sets
// state.line_count and returns what the tokens need.
ProgramNeeds build_tok_matrix(RunState& state, const std::vector<std::string>& line_toks);

// The target line of a Goto token: the line number in characters 4 to 13,
// divided by 10 and rounded halves to even.
int goto_target(std::string_view token);

// The block structure and Goto checks, in order; the message of the first
// fault, nothing when the program passes.
std::optional<std::string> check_prg_structure(const RunState& state);

}  // namespace radar
