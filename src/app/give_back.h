#pragma once
// What the program gives back when windows close. A window's data goes with
// it, but what it read through shared means stays behind unless asked for:
// the connections threads opened for it (each with its database's schema)
// and the pages the kept connections cached for it, the pages of the
// font files its texts read, the desktop style's pictures of its buttons,
// and the heap it freed, which the allocator keeps for reuse.

namespace app {

// Gives all of that back to the system. What the windows still open need
// comes back on their next use (a page re-read, a picture redrawn).
void give_back_closed_windows_memory();

// Has give_back_closed_windows_memory() run each time unloaded windows have
// been destroyed (app::register_windows() does so).
void give_back_when_windows_close();

}  // namespace app
