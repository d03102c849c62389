#pragma once
// Execution of a screening program for one stock on one day.
//
// A line's first token decides what it does: an assignment to a variable
// (A to L) or to an array, If / ElseIf / Else / End If, Goto, Exit, Show (a
// hit row in the result list and the result file), Print (a text row in the
// result list only) and 載入陣列; any other first token does nothing. An If
// takes its branch on any value other than 0, an ElseIf only on exactly 1; the
// error value takes no branch.
//
// Guards: more than kMaxIfDepth open If blocks, or more than
// state.max_program_steps executed lines (a Goto loop), end the program for
// this stock with a line in the run's log; every state.stop_check_lines lines
// the window's events run and a pressed stop button ends the program.

#include "radar/run_state.h"

namespace radar {

void run_stock_program(RunState& state);

// The text Print shows for a variable's value: two decimals from 1000 on,
// else three (rounded halves to even), as decimal text without a leading blank.
std::string print_value_text(float v);

}  // namespace radar
