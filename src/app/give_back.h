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

// The heap the allocator keeps for reuse, given back to the system: what a
// window's loading freed (a chart's load and first drawing leave several
// megabytes of it after a window that read every stock).
void give_back_freed_heap();

// Has give_back_closed_windows_memory() run each time unloaded windows have
// been destroyed, and give_back_freed_heap() a moment after a window opened
// (app::register_windows() does so).
void give_back_when_windows_close();

}  // namespace app
