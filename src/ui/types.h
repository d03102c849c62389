#pragma once
// Basic types of the window toolkit: colours, twips, rectangles, mouse and
// keyboard codes. No Qt here: every window includes this.
//
// Colours are 32-bit numbers with red in the low byte (red + 256 * green +
// 65536 * blue), the form the settings files store. A number with the high bit
// set names a system colour (button face, application workspace, ...), which
// is resolved against the current palette when it is applied.
//
// Geometry is in twips: 15 twips are one pixel at 96 dpi. Positions and sizes
// of windows and controls are held in whole pixels, so a size read back is the
// pixel size times 15 (1100 twips wide reads back as 1095).

#include <cstdint>

namespace ui {

using Color = std::int32_t;

constexpr Color RGB(int r, int g, int b) {
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int red_of(Color c) { return c & 0xFF; }
constexpr int green_of(Color c) { return (c >> 8) & 0xFF; }
constexpr int blue_of(Color c) { return (c >> 16) & 0xFF; }
constexpr bool is_system_color(Color c) { return c < 0; }

constexpr int twips_per_pixel = 15;

// Twips to whole pixels: nearest, halves to the even neighbour.
int twips_to_pixels(double twips);
constexpr double pixels_to_twips(int pixels) { return pixels * double(twips_per_pixel); }

struct Rect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// Mouse buttons as the handlers receive them (a bit each).
constexpr int mouse_left = 1;
constexpr int mouse_right = 2;
constexpr int mouse_middle = 4;

// Shift state as the key and mouse handlers receive it (a bit each).
constexpr int shift_mask = 1;
constexpr int ctrl_mask = 2;
constexpr int alt_mask = 4;

// Key codes of the key-down and key-up handlers. Letters are their capital
// ASCII code ('A' .. 'Z'), digits of the main keyboard '0' .. '9'.
namespace keys {
constexpr int back = 8;
constexpr int tab = 9;
constexpr int enter = 13;
constexpr int shift = 16;
constexpr int control = 17;
constexpr int alt = 18;
constexpr int pause = 19;
constexpr int escape = 27;
constexpr int space = 32;
constexpr int page_up = 33;
constexpr int page_down = 34;
constexpr int end = 35;
constexpr int home = 36;
constexpr int left = 37;
constexpr int up = 38;
constexpr int right = 39;
constexpr int down = 40;
constexpr int insert = 45;
constexpr int del = 46;
constexpr int numpad0 = 96;  // numpad0 + n for the keypad digit n
constexpr int multiply = 106;
constexpr int add = 107;
constexpr int subtract = 109;
constexpr int decimal = 110;
constexpr int divide = 111;
constexpr int f1 = 112;  // f1 + n - 1 for Fn, up to f12
constexpr int f2 = 113;
constexpr int f3 = 114;
constexpr int f4 = 115;
constexpr int f5 = 116;
constexpr int f6 = 117;
constexpr int f7 = 118;
constexpr int f8 = 119;
constexpr int f9 = 120;
constexpr int f10 = 121;
constexpr int f11 = 122;
constexpr int f12 = 123;
}  // namespace keys

// Text alignment of labels and text boxes.
enum class Align { left = 0, right = 1, center = 2 };

// Line styles of canvases, line controls and shapes (the numbers the
// settings files store: 0 solid, 1 dashed, 2 dotted ...).
enum class DrawStyle {
    solid = 0,
    dash = 1,
    dot = 2,
    dash_dot = 3,
    dash_dot_dot = 4,
    transparent = 5,
    inside_solid = 6
};

// Fill styles of closed figures on canvases and of shapes.
enum class FillStyle {
    solid = 0,
    transparent = 1,
    horizontal_line = 2,
    vertical_line = 3,
    upward_diagonal = 4,
    downward_diagonal = 5,
    cross = 6,
    diagonal_cross = 7
};

// The pixel operation of a canvas's pen: how its colour combines with each
// pixel it draws on.
enum class DrawMode {
    blackness = 1,
    not_merge_pen = 2,
    mask_not_pen = 3,
    not_copy_pen = 4,
    mask_pen_not = 5,
    invert = 6,
    xor_pen = 7,
    not_mask_pen = 8,
    mask_pen = 9,
    not_xor_pen = 10,
    nop = 11,
    merge_not_pen = 12,
    copy_pen = 13,
    merge_pen_not = 14,
    merge_pen = 15,
    whiteness = 16
};

// How paint_picture combines each picture pixel with the canvas pixel.
enum class RasterOp { copy, source_or, source_and, source_xor, not_source };

}  // namespace ui

// The named colours (ui::colors, ui::market) come with the colour type.
#include "ui/palette.h"  // IWYU pragma: export
