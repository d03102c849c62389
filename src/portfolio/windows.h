#pragma once
// Registers the trade book window "F_operation" with the window registry.
// Safe to call more than once; call it before the main window loads.

namespace portfolio {

void register_windows();

}  // namespace portfolio
