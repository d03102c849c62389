#pragma once
// The checks the editor and the runs make on a program, with their messages.

#include <optional>
#include <string>
#include <vector>

#include "strategy/editor/program_state.h"
#include "strategy/program/syntax.h"

namespace strategy {

// The line check made when the cursor leaves line `line`: its message, if
// any, titled "錯誤". Advisory: the editor goes on.
void check_line_syntax(const std::vector<std::string>& tokens, int line);

// The line check made before a run for line `line`: its message, if any,
// titled "語法錯誤"; the error is returned.
std::optional<SyntaxError> check_prg_syntax(const std::vector<std::string>& tokens, int line);

// The checks before a scan or single-stock run: each faulty line's message,
// titled "語法錯誤"; then, for a hidden program that holds statements acting
// outside the program, the list of them and the question whether to run;
// for a program file that starts outside programs, the consent for their
// command lines (start_consent.h). True when the run may start: no line has
// unbalanced brackets or a token where it cannot stand, and the user did not
// answer No.
bool check_program_for_run(const ProgramState& state);

}  // namespace strategy
