#pragma once
// Syntax check of one program line: the order of its tokens.
//
// The check is the one both script languages share (script/line_check.h),
// run with the strategy's column of the code table. Every token belongs to
// one of 13 classes by its code (tok_class); class 11 also stands for the two
// ends of a line. class_table(a, b) is 1 when a token of class b may not
// follow one of class a, 0 when it may. A line is checked against seven
// rules in a fixed order; the first that fails gives the message:
//   1 brackets: as many "(" (006) as ")" (007)
//       -> "行號" + line x 10 + " 左括弧數不等於右括弧數!!"
//   2 neighbours: every neighbouring pair, line ends included, is allowed
//   3 single assignment: two or more "=" only in an If or ElseIf line
//   4 assignment form: a line of several tokens whose first code is >= 100
//       has "=" second
//   5 condition end: an If or ElseIf line of several tokens ends with Then
//   6 comparisons (009-016) after the first token only in If or ElseIf lines
//   7 alternation: among the tokens 008-016, no two comparisons, two links
//       (And, Or) or two Not in a row
//   2 to 7 -> "行號" + line x 10 + " 程式錯誤!!"
// The check is pure and keeps no state. The editor shows its message titled
// "錯誤" when the cursor leaves a line; before a run the message is titled
// "語法錯誤", and a program that fails rule 1 or 2 on any line does not run.

#include <optional>
#include <string>
#include <vector>

#include "script/code_table.h"

namespace strategy {

inline constexpr int kTokClassCount = script::kSyntaxClassCount;
inline constexpr int kLineEndClass = 11;

// The class of a token code (0..12); unlisted codes are class 11.
int tok_class(int code);

// 1 when a token of class `next` may not follow one of class `cls`, else 0.
int class_table(int cls, int next);

struct SyntaxError {
    int rule;             // 1..7
    std::string message;  // "行號30 程式錯誤!!"
    // Rules 1 and 2: the line cannot be run at all.
    bool blocks_run() const { return rule <= 2; }
};

// Checks the tokens of line `line` (1-based; it names the line in the
// message). Nothing when the line passes.
std::optional<SyntaxError> check_line(const std::vector<std::string>& tokens, int line);

// Message-box titles of the two checks.
inline constexpr const char* kEditCheckTitle = "錯誤";
inline constexpr const char* kRunCheckTitle = "語法錯誤";

}  // namespace strategy
