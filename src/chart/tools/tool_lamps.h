#pragma once
// The main window's tool lamps: lamps 1 to 7 show whether the cross-hair (1),
// line drawing (2), lock points (3), Fibonacci (4), golden section (5),
// price-volume distribution (6) and date-range comparison (7) tools are on.
// Lamp n shows data_dir\icon\lamp<n>0.bmp when its tool is off and
// lamp<n>1.bmp when it is on. The main window shows the pictures: it
// installs the display with set_lamp_display.

#include <functional>

namespace ui {
class Picture;
}

namespace chart {

// The lamps' numbers.
namespace lamp {
inline constexpr int cross = 1;
inline constexpr int line = 2;
inline constexpr int lock = 3;
inline constexpr int fib = 4;
inline constexpr int gold = 5;
inline constexpr int pq = 6;
inline constexpr int range = 7;
}  // namespace lamp

using LampDisplay = std::function<void(int lamp, const ui::Picture& picture)>;
void set_lamp_display(LampDisplay display);

// Loads lamp n's picture for the state and hands it to the display. False
// when the picture file is missing or unreadable; the lamp then keeps what
// it shows.
bool show_tool_lamp(int lamp, bool on);

}  // namespace chart
