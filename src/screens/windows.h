#pragma once
// Registers the selection-list and market screens with the window registry
// (ui::register_form): the AI pick lists "F_ai" and "F_ai2" the AI selection
// run "F_signal2" and the manual AI pick "F_signal3", the stock intraday viewer
// "F_detail", and the market screens "F_final", "F_daily_pan", "F_class1",
// "F_class2", "F_for_stock", "F_day_option" and "F_day_fex". Safe to call
// more than once; call it before the main window loads.

namespace screens {

void register_windows();

}  // namespace screens
