#pragma once
// The style every window of the program is drawn in: the desktop's own, with
// the icons of the title-bar buttons made once instead of at every paint.

namespace ui {

// Installs that style for the application (once; later calls do nothing).
// Windows are drawn exactly as the desktop's style draws them. The style
// makes a new icon each time a document window's title bar, or the buttons
// of a maximized one in the menu bar, is painted, and the toolkit's pixmap
// cache keeps a new entry for each, whose key stays when the entry itself is
// dropped: a frame repainted every second grew by kilobytes a second until
// the cache was full, and by hundreds of bytes a second after that, for as
// long as the program ran.
void use_desktop_style();

}  // namespace ui
