#pragma once
// The closing of the main window: its document windows close first (the
// frame does that itself), then close_all_windows() closes the free-floating
// windows of closing_list() one after the other. Free-floating windows not
// in the list (the screening radar F_multi2, the strategy platform F_multi6,
// the database maintenance F_db_maintain) stay open; the program ends with
// its last window.

#include <span>
#include <string_view>

namespace app {

// The 51 windows the main window closes when it closes, in their order.
std::span<const std::string_view> closing_list();

// Closes the windows of closing_list() in order, each through its own
// closing steps (a window that is not loaded is passed over; one that
// refuses to close stays open and the next one is closed).
void close_all_windows();

}  // namespace app
