#pragma once
// Registers the selection-list and market screens with the window registry
// (ui::register_form): the AI pick lists "F_ai" and "F_ai2" and the AI selection
// run "F_signal2". Safe to call
// more than once; call it before the main window loads.

namespace screens {

void register_windows();

}  // namespace screens
