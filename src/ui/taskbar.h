#pragma once
// Whether a top-level window has an entry of its own in the desktop's
// taskbar. The windows the main frame owns (transient for it) are reached
// through the frame's entry; the desktop is told to give them none. Nothing
// happens off the X11 desktop.

class QWidget;

namespace ui::detail {

void set_skip_taskbar(QWidget* window, bool skip);

}  // namespace ui::detail
