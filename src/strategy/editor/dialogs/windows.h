#pragma once
// Registers the parameter dialogs of the strategy platform by their names
// (F_inputA1 ... F_inputA10), replacing whatever was registered under them.

namespace strategy::dialogs {

void register_parameter_dialogs();

}  // namespace strategy::dialogs
