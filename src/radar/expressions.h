#pragma once
// Expressions of a screening program: a run of tokens of one line with
// parentheses, operators and operands, valued as one single-precision number.
//
// Precedence classes (the operator levels of script/code_table.h), applied
// from class 1 on, each from left to right:
//   1 ^ (power of the whole part of b, taken downward)   2 * /   3 \   4 Mod
//   5 + -   6 = > >= < <= <>   7 Not   8 And   9 Or   10 Xor
// Operands are single precision; each operation computes in double precision
// and its result is kept to 15 significant digits. A term's value enters with
// 7 significant digits, as does the value of a parenthesised group. \ and Mod
// round both operands to whole numbers (halves to even) first. Comparisons and
// logic give 1 or 0; And, Or and Not take a value above 0 as true; Xor gives 0
// when both values are above 0 or both are 0, else 1.
//
// Failures give kErrorValue for the whole expression, groups included: a
// division by 0 with /, \ or Mod, a token that is no operand or operator, an
// operator without the operand it needs, two operands without an operator,
// an empty run, unbalanced parentheses, an operand or result beyond the
// single-precision range (1E+30 * 1E+30 > 5 fails rather than holds). Any
// operation on the error value gives the error value, so a condition holding
// one is false.

#include "radar/run_state.h"

namespace radar {

// The value of tokens first..last (from 1) of program line `line` (from 1).
float reduce_parens(RunState& state, int line, int first, int last);

// A value as it reads back from its 7-significant-digit text.
float through_single_text(float v);

}  // namespace radar
