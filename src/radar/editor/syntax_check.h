#pragma once
// The radar's line check by token classes: the check both script languages
// share (script/line_check.h), run with the radar's column of the code table.
// A program line is a flat list of tokens; every token gets one of thirteen classes from its code, and a table
// says which class may follow which. Besides the table, a line may hold one
// "=" unless it is an If/ElseIf line, an assignment's second token is "=", an
// If/ElseIf line ends with Then, comparisons and logical operators stand only
// in If/ElseIf lines, and two comparisons (two And/Or, two Not) never follow
// each other without the other kind between them.
//
// The check only reports: the message of the first fault, naming the line by
// the number the listing shows (index x 10). Lines of any length are checked
// (the lists grow with the line).

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "script/line_check.h"

namespace radar {

namespace token_class {
inline constexpr int op = 0;  // + - * / \ Mod ^
inline constexpr int open_paren = 1;
inline constexpr int close_paren = 2;
inline constexpr int compare = 3;  // = > >= < <= <> And Or Xor
inline constexpr int not_ = 4;
inline constexpr int if_ = 5;    // If, ElseIf
inline constexpr int else_ = 6;  // Else, End If
inline constexpr int then = 7;
inline constexpr int statement = 8;  // Goto, Exit, Show, Print, 載入陣列
inline constexpr int value = 9;      // numbers, data items, indicators, functions
inline constexpr int variable = 10;  // Va..Vl
inline constexpr int edge = 11;      // start or end of a line, and every other code
inline constexpr int array = 12;     // 陣列1..陣列10
inline constexpr int count = 13;
}  // namespace token_class

// The class of a token code (-1 for a token whose first three characters are
// not digits: it counts as class 11).
int class_of_code(int code);

// class_table[earlier][next]: 1 when the pair is a fault.
inline constexpr const auto& class_table = script::kFollowFaults;

// The message for the tokens of line `line` (1-based), or nothing when the
// line passes: "行號" n×10 " 左括弧數不等於右括弧數!!" or "行號" n×10 " 程式錯誤!!".
std::optional<std::string> check_line_tokens(const std::vector<std::string>& tokens, int line);

}  // namespace radar
