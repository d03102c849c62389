#pragma once
// The line check of both script languages: the order of a line's tokens.
//
// Every token gets its syntax class from the code table (each language its
// own column; code_table.h); kFollowFaults[a][b] is 1 when a token of class b
// may not follow one of class a (line_end also stands for the two ends of the
// line). A line is checked against seven rules in a fixed order; the first
// that fails is reported:
//   1 brackets: as many "(" (006) as ")" (007)
//   2 neighbours: every neighbouring pair, line ends included, is allowed
//   3 single assignment: two or more "=" only in an If or ElseIf line
//   4 assignment form: a line of several tokens whose first code is >= 100
//       has "=" second
//   5 condition end: an If or ElseIf line of several tokens ends with Then
//   6 comparisons (009-016) after the first token only in If or ElseIf lines
//   7 alternation: among the tokens 008-016, no two comparisons, two links
//       (And, Or) or two Not in a row
// Messages: rule 1 "行號" + line x 10 + " 左括弧數不等於右括弧數!!", the
// others "行號" + line x 10 + " 程式錯誤!!". Pure; no state.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "script/code_table.h"

namespace script {

// Which class may follow which: 1 marks a fault. The same for both languages.
extern const std::array<std::array<int, kSyntaxClassCount>, kSyntaxClassCount> kFollowFaults;

struct LineFault {
    int rule;             // 1..7
    std::string message;  // "行號30 程式錯誤!!"
};

// Checks the tokens of line `line` (1-based; it names the line in the
// message) by the classes of `lang`. Nothing when the line passes.
std::optional<LineFault> check_line(const std::vector<std::string>& tokens, int line, Language lang);

}  // namespace script
