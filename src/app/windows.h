#pragma once
// Registers the windows of the application shell and of the data side with
// the window registry (ui::register_form), each under its own name: the
// main window, the about windows, the common dialogs and pickers, and the
// download, announcement, recomputation, maintenance, compaction and
// real-time monitor windows. The command table enables a menu item or
// button once its window is registered. Safe to call more than once. From
// then on, what closed windows leave is given back (app/give_back.h).
//
// Windows of the libraries that build on the shell (the chart and the
// screens) are registered by the program's main next to this call.

namespace app {

void register_windows();

}  // namespace app
