#pragma once
// The numbered parameter dialogs of the strategy platform (F_inputA1,
// F_input57, ...), one index table that says what each asks, and their
// registration by name, which replaces whatever was registered under them.

#include <span>

#include "script/editor/dialog_entry.h"

namespace strategy::dialogs {

using script::editor::DialogEntry;

// The dialogs in registration order.
std::span<const DialogEntry> parameter_dialogs();

void register_parameter_dialogs();

}  // namespace strategy::dialogs
