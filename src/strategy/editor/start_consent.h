#pragma once
// Consent for the outside programs a program file starts (statement 126).
//
// A program file may come from anywhere; before its commands start for the
// first time the user sees every command line it will start and is asked
// once. The consent is kept per program file and command text in
// prg/start_consent.txt of the data folder (in memory only while no data
// folder is set), one line a consent; a changed command is asked again. A
// program without a file is the user's own typing and is not asked about; a
// hidden program is asked about before every run by the run check itself.

#include <string>
#include <vector>

#include "strategy/editor/program_state.h"
#include "strategy/program/program.h"

namespace strategy {

// The command lines the program's statements 126 start, in line order, each
// once.
std::vector<std::string> started_command_lines(const Program& program);

// The question shown before a program file first starts its commands.
std::string start_consent_question(const std::string& program_file, const std::vector<std::string>& commands);

// True when the program may start the outside programs it holds: none, no
// file, hidden, consent given before for this file and these commands, or
// the user answers Yes now (then the consent is kept).
bool consent_to_started_programs(const ProgramState& state);

}  // namespace strategy
