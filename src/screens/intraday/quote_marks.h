#pragma once
// The colours the intraday viewers give a day's prices: up red, down dark
// green, unchanged black against the previous close, and the limit prices
// marked white on red or white on dark green; and the look of the panels
// both viewers share.

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "ui/types.h"
#include "ui/palette.h"

namespace ui {
class Canvas;
class Grid;
class Label;
}  // namespace ui

namespace screens::intraday {

// A price within half a cent of a limit price.
bool at_price(float value, float price);
ui::Color move_color(float value, float ref);
// A quote label: `text`, white background, coloured by its move, or marked
// when the value (above 0) is at a limit price above 0.
void show_price_label(ui::Label& label, const std::string& text, float value, float ref, float limit_up,
                      float limit_down);
// A grid cell of a trade price: white on dark green at the limit-down
// price, white on red at the limit-up price, else `fore`.
void show_price_cell(ui::Grid& g, int row, int col, float price, ui::Color fore, float limit_up, float limit_down);
// "hhmmss" as "hh:mm:ss" (anything else as it is).
std::string time_text(std::string_view stk_time);

// The blue strip with its white labels (the first two bold), the black
// chart, the grey price strip and the white 籌碼集中 strip.
void style_chart_panels(ui::Canvas& P_top, std::initializer_list<ui::Label*> strip, ui::Canvas& P_main,
                        ui::Canvas& P_lft, ui::Canvas& P_chip, std::initializer_list<ui::Label*> chip_labels);
// The quote panel: two rows of five captions, each left of its white value
// label.
void build_quote_panel(ui::Canvas& P_under, std::array<std::unique_ptr<ui::Label>, 10>& captions,
                       const std::array<const char*, 10>& texts, std::initializer_list<ui::Label*> values);

}  // namespace screens::intraday
