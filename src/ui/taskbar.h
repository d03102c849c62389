#pragma once
// The X11 desktop's side of top-level windows. Whether a top-level window
// has an entry of its own in the desktop's taskbar. The windows the main frame owns (transient for it) are reached
// through the frame's entry; the desktop is told to give them none. Nothing
// happens off the X11 desktop.

class QWidget;

namespace ui::detail {

void set_skip_taskbar(QWidget* window, bool skip);

// True when a shown top-level window's X window no longer exists on the
// display (another program destroyed it: a killed client window); false off
// the X11 desktop and for a window that has none yet.
bool native_window_destroyed(QWidget* window);

}  // namespace ui::detail
