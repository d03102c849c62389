#pragma once
// Registers the chart's windows with the window registry (ui::register_form):
// "f_pan", the chart window the main window opens at start-up. Safe to call
// more than once; call it before the main window loads.

namespace chart {

void register_windows();

}  // namespace chart
