#pragma once
// Registers the selection-list and market screens with the window registry
// (ui::register_form): the AI pick lists "F_ai" and "F_ai2" the AI selection
// run "F_signal2" and the manual AI pick "F_signal3", the stock intraday viewer
// "F_detail", the quick-view popup "F_fast_show" and the support and
// resistance window "F_cut_line". Safe to call
// more than once; call it before the main window loads.

namespace screens {

void register_windows();

}  // namespace screens
