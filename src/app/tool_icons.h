#pragma once
// The pictures of the main window's toolbar buttons: a small coloured tile
// per button with the first character of its tooltip (the position number
// when it has none), coloured by the button's group on the toolbar.

#include <string_view>

namespace ui {
class Picture;
}

namespace app {

inline constexpr int kToolIconPx = 22;

ui::Picture tool_icon(int index, std::string_view tool_tip);

}  // namespace app
