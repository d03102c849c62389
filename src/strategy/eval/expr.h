#pragma once
// Expression evaluation of the strategy language.
//
// eval_expr reduces parentheses innermost and leftmost first: each group is
// evaluated as a flat run and re-enters as a number token (025 and the text
// of its Single) or a text token (223). A flat run first turns every value
// token into a value, then applies the operators by level, leftmost first
// within a level:
//   1 ^ (exponent rounded down)   2 * /   3 \   4 Mod   5 + -
//   6 = > >= < <= <>   7 Not   8 And   9 Or   10 Xor
// Comparisons and logic give 1 or 0; And, Or and Not count a value above 0
// as true. Values are Singles; operator results are held as Doubles and read
// back as Singles.
//
// Texts are marked with "^" and make the run a text run: "+" with a
// non-number joins texts, and once a run holds a text every later operation
// writes the run's text. The result is then 0 and expr_text holds the text
// (markers included; plain_text() removes them).
//
// "/" by zero makes its run 54321.99 (kept from the original for the
// programs that rely on it) and logs a line in the debug window. Every other
// failure throws EvalError, carrying the token that failed.

#include <span>
#include <string>
#include <string_view>

#include "strategy/eval/value_table.h"

namespace strategy::eval {

// The value of a run in which "/" met a zero divisor.
inline constexpr float kDivideByZeroValue = 54321.99f;
inline constexpr int kMaxExprTokens = 200;

// The tokens as one expression; also sets cx.st.expr_text. Throws EvalError.
float eval_expr(EvalContext& cx, std::span<const std::string> tokens);

// One value token (codes of the value functions and the number literal 025):
// its handler's value, 0 for a code without one. Throws EvalError.
float eval_value(EvalContext& cx, std::string_view token);

// The text without its "^" markers.
std::string plain_text(std::string_view text);

}  // namespace strategy::eval
