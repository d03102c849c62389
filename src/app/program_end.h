#pragma once
// The program ends when its last window closes: the main window may close
// while free-floating windows it does not close (the strategy platform, the
// screening radar, the database maintenance) stay on the screen; the program
// goes on until the last of them is closed too.

namespace app {

// True while some loaded window of the program is shown.
bool windows_remain();

// From now on the program ends (the application's event loop quits) as soon
// as a window is hidden and no window remains shown. Called once by the
// program's main after the main window is shown.
void end_with_last_window();

}  // namespace app
