#pragma once
// Registers the selection-list and market screens with the window registry
// (ui::register_form): the AI pick lists "F_ai" and "F_ai2", the AI selection
// run "F_signal2", the manual AI pick "F_signal3", the concept-group quotes
// "F_cept_dtl2", the stock intraday viewers "F_detail" and "F_fex_detail",
// the index history comparison, the quick-view popup "F_fast_show", the
// support and resistance window "F_cut_line", the solver, the daily signal
// lists, the system selection lists "F_signal", "F_tovek4", "F_t5", "F_t6",
// the program-trading monitor "F_program", the exit-line choice "F_outline",
// and the market screens "F_final", "F_daily_pan", "F_class1", "F_class2",
// "F_for_stock", "F_day_option" and "F_day_fex". Safe to call more than
// once; call it before the main window loads.
// The multi-pane window "F_stocks" is registered here as well.

namespace screens {

void register_windows();

}  // namespace screens
