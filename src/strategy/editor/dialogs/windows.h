#pragma once
// The numbered parameter dialogs of the strategy platform (F_inputA1,
// F_input57, ...), one index table that says what each asks, and their
// registration by name, which replaces whatever was registered under them.

#include <span>

namespace strategy::dialogs {

struct DialogEntry {
    const char* name;               // the window's name, as the builders open it
    const char* title;              // the title above its fields, or its statement
    const char* asks;               // what the user answers in it
    void (*add)(const char* name);  // registers the window under `name`
};

// The dialogs in registration order.
std::span<const DialogEntry> parameter_dialogs();

void register_parameter_dialogs();

}  // namespace strategy::dialogs
