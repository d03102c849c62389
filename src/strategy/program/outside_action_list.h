#pragma once
// Statements that act outside the program: they start a program, delete or
// write a file, send a text message, place an order, send keys or read a
// data link. A hidden program's lines cannot be seen, so before a hidden
// program runs the user is shown which of these it holds and asked.

#include <string>
#include <vector>

#include "strategy/program/program.h"

namespace strategy {

struct OutsideAction {
    int line;  // 1-based
    int code;
    std::string what;  // what the statement does, for the question
};

// The name of an outside-acting code, "" for any other code.
std::string outside_action_name(int code);

// Every token of the program whose code acts outside, in line order.
std::vector<OutsideAction> outside_actions(const Program& program);

// The question asked before a hidden program holding `actions` runs: one
// line per statement ("行號30 執行外部程式"), then "是否執行?".
std::string hidden_run_question(const std::vector<OutsideAction>& actions);

}  // namespace strategy
