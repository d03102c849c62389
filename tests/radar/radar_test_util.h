#pragma once
// Building radar programs in tests: tokens by name and one-line programs.

#include <string>
#include <vector>

#include "radar/expressions.h"
#include "radar/screening_program.h"
#include "radar/run_state.h"

namespace radar_test {

inline std::string num(const std::string& text) { return "025" + text; }
inline std::string join(const std::vector<std::string>& toks) {
    std::string line;
    for (const auto& t : toks) line += (line.empty() ? "" : "|") + t;
    return line;
}

// Loads `lines` as the program of `s`.
inline void load(radar::RunState& s, const std::vector<std::vector<std::string>>& lines) {
    std::vector<std::string> texts;
    for (const auto& l : lines) texts.push_back(join(l));
    radar::build_tok_matrix(s, texts);
}

// The value of one expression given as tokens.
inline float value_of(radar::RunState& s, const std::vector<std::string>& toks) {
    load(s, {toks});
    return radar::reduce_parens(s, 1, 1, static_cast<int>(toks.size()));
}

// Tokens of the statements and operators.
inline const std::string If = "017", ElseIf = "018", Else = "019", EndIf = "020", Then = "021", Exit = "023",
                         Show = "024", Eq = "008", Plus = "000", Minus = "001", Times = "002", Div = "003",
                         IntDiv = "004", Mod = "005", Open = "006", Close = "007", Gt = "009", Lt = "011", And = "014",
                         Or = "015", Not = "016", Pow = "120", Xor = "121", A = "100", B = "101";
inline std::string Goto(int line_no) { return "022" + std::to_string(line_no); }

}  // namespace radar_test
