#pragma once
// Helpers that drive windows in tests as a user would: clicks, typing, list
// choices, keys, and reading back grids and canvases. Every helper sends the
// toolkit the events the user's action would (so change, key-press and click
// handlers run), not a shortcut around them.
//
// Tests that show windows derive their fixture from ui::test::WindowTest: it
// fails the test when scripted dialog answers were left unused and closes
// every window afterwards.

#include <gtest/gtest.h>

#include <string>

#include "ui/ui.h"

namespace ui::test {

class WindowTest : public ::testing::Test {
protected:
    void TearDown() override;
};

// Clicks a control: buttons, check boxes and option buttons as a press of
// the button; other controls by a left mouse press and release at their
// centre (raising their mouse events and click).
void click(Control& c);
void double_click(Control& c);

// Types text into a box: one key press per character (Enter for "\r" or
// "\n"), so key-press handlers see every key and change handlers run.
void type(Control& box, const std::string& text);

// A key pressed and released on a control (key codes of ui::keys).
void press_key(Control& c, int key_code, int shift = 0);
// A key pressed and released in a window: it goes to the control that has
// the focus, or to the window itself when none has.
void send_key(Form& f, int key_code, int shift = 0);

// Chooses an item as a mouse click on it does.
void choose(ListBox& list, int index);
void choose(ComboBox& combo, int index);
void choose(FileList& files, int index);

// Clicks (or double-clicks) a cell of a grid where it is shown.
void click_cell(Grid& g, int row, int col);
void double_click_cell(Grid& g, int row, int col);
std::string cell(const Grid& g, int row, int col);

// Mouse events on a control at a point in the control's own units (a
// canvas's user scale, twips elsewhere).
void mouse_down(Control& c, double x, double y, int button = mouse_left, int shift = 0);
void mouse_move(Control& c, double x, double y, int buttons = mouse_left, int shift = 0);
void mouse_up(Control& c, double x, double y, int button = mouse_left, int shift = 0);

// Colour of a canvas pixel, at a point of its scale or at a pixel.
Color pixel(const Canvas& c, double x, double y);
Color pixel_at(const Canvas& c, int px, int py);

// Saves what a window or canvas shows as a PNG (for a person to look at).
bool save_png(Form& f, const std::string& path);
bool save_png(const Canvas& c, const std::string& path);

}  // namespace ui::test
