#pragma once
// The program ends when its last window closes: the main window may close
// while free-floating windows it does not close (the strategy platform, the
// screening radar, the database maintenance) stay on the screen; the program
// goes on until the last of them is closed too.

#include <string_view>

namespace app {

// True while some loaded window of the program is shown (a window whose
// X window another program destroyed is not: it keeps nobody's program open).
bool windows_remain();

// From now on the program ends (the application's event loop quits) as soon
// as a window is hidden and no window remains shown. Called once by the
// program's main after the main window is shown.
void end_with_last_window();

// When the connection to the display is lost, the toolkit ends the program
// at once (exit code 1) with its windows open, after saying so ("The X11
// connection broke ..."). From now on that end first writes what the open
// windows save when they close (ui::save_windows_at_close(): their settings
// as they hold them, each file replaced whole), and logs what could not be
// saved. Called once by the program's main.
void save_at_close_when_display_lost();

// Whether a message of the toolkit says the display's connection is lost.
bool is_lost_display_message(std::string_view text);

}  // namespace app
