#pragma once
// Registers the windows of the chart's settings with the window registry:
// "F_tec_setup", the indicator-settings dialog. Safe to call more than once;
// call it before the main window loads.

namespace settings {

void register_windows();

}  // namespace settings
