#pragma once
// The named colours of every window: the plain colours by what they look like
// (ui::colors) and the market's meanings (ui::market: a rise, a fall, an
// unchanged price, volume). A window takes its colours from here rather than
// declaring its own; a colour that only one window uses for one purpose may
// stay a named constant in that window.
//
// Values are RGB numbers (red + 256 * green + 65536 * blue), as ui::RGB
// makes them; the system colours resolve against the palette when applied.

#include "ui/types.h"

namespace ui {

namespace colors {
constexpr Color black = RGB(0, 0, 0);
// Black for a grid cell, where 0 means the grid's own colour.
constexpr Color grid_black = RGB(0, 0, 1);
constexpr Color white = RGB(255, 255, 255);

constexpr Color red = RGB(255, 0, 0);
constexpr Color dark_red = RGB(192, 0, 0);
constexpr Color maroon = RGB(128, 0, 0);
constexpr Color rust = RGB(192, 64, 0);
constexpr Color scarlet = RGB(224, 0, 0);
constexpr Color rose = RGB(255, 0, 128);
constexpr Color light_red = RGB(255, 192, 192);
constexpr Color orange = RGB(255, 128, 0);
constexpr Color apricot = RGB(255, 192, 128);
constexpr Color brown = RGB(128, 64, 0);
constexpr Color olive = RGB(128, 128, 0);

constexpr Color green = RGB(0, 255, 0);
constexpr Color medium_green = RGB(0, 192, 0);
constexpr Color dark_green = RGB(0, 128, 0);
constexpr Color pine_green = RGB(0, 100, 0);
constexpr Color deep_green = RGB(0, 96, 0);
constexpr Color mint = RGB(128, 255, 128);
constexpr Color light_green = RGB(192, 255, 192);

constexpr Color blue = RGB(0, 0, 255);
constexpr Color royal_blue = RGB(0, 0, 224);
constexpr Color deep_blue = RGB(0, 0, 192);
constexpr Color navy = RGB(0, 0, 128);
constexpr Color dark_navy = RGB(0, 0, 96);
constexpr Color ink_navy = RGB(0, 0, 64);
constexpr Color azure = RGB(0, 128, 255);
constexpr Color periwinkle = RGB(128, 128, 255);
constexpr Color lavender = RGB(192, 192, 255);

constexpr Color cyan = RGB(0, 255, 255);
constexpr Color teal = RGB(0, 128, 128);
constexpr Color dark_cyan = RGB(0, 192, 192);
constexpr Color pale_cyan = RGB(128, 255, 255);
constexpr Color light_cyan = RGB(192, 255, 255);

constexpr Color yellow = RGB(255, 255, 0);
constexpr Color lamp_yellow = RGB(255, 255, 100);
constexpr Color light_yellow = RGB(255, 255, 128);
constexpr Color pale_yellow = RGB(255, 255, 192);
constexpr Color peach = RGB(255, 224, 192);

constexpr Color magenta = RGB(255, 0, 255);
constexpr Color violet = RGB(192, 0, 192);
constexpr Color purple = RGB(128, 0, 128);
constexpr Color indigo = RGB(128, 0, 255);
constexpr Color light_magenta = RGB(255, 128, 255);
constexpr Color light_pink = RGB(255, 192, 255);
constexpr Color orchid = RGB(255, 195, 255);

constexpr Color light_gray = RGB(224, 224, 224);
constexpr Color silver = RGB(192, 192, 192);
constexpr Color gray = RGB(128, 128, 128);
constexpr Color medium_gray = RGB(160, 160, 160);
constexpr Color dim_gray = RGB(96, 96, 96);
constexpr Color charcoal = RGB(80, 80, 80);
constexpr Color dark_gray = RGB(64, 64, 64);

// System colours (resolved from the palette when applied).
constexpr Color window_background = static_cast<Color>(0x80000005u);
constexpr Color window_text = static_cast<Color>(0x80000008u);
constexpr Color app_workspace = static_cast<Color>(0x8000000Cu);
constexpr Color highlight = static_cast<Color>(0x8000000Du);
constexpr Color highlight_text = static_cast<Color>(0x8000000Eu);
constexpr Color button_face = static_cast<Color>(0x8000000Fu);
constexpr Color gray_text = static_cast<Color>(0x80000011u);
constexpr Color button_text = static_cast<Color>(0x80000012u);
}  // namespace colors

// What a colour means on a quote or a chart. Prices that rose are red and
// prices that fell are green, as the market shows them.
namespace market {
constexpr Color rise = colors::red;               // a rising price, bar or figure
constexpr Color fall = colors::medium_green;      // a falling bar on a chart
constexpr Color chart_fall = colors::green;       // a falling candle or pattern mark on the stock chart
constexpr Color fall_text = colors::dark_green;   // a falling price in a grid or a caption
constexpr Color flat_body = colors::pale_yellow;  // the body of an unchanged bar
constexpr Color volume = colors::light_pink;      // volume bars
constexpr Color rise_dark = colors::maroon;       // a rise, a bull heading or the limit-up price on a light cell
constexpr Color fall_dark = colors::deep_green;   // a fall, a bear heading or the limit-down price on a light cell
}  // namespace market

// The frame of a day chart with its volume pane below (the broker flow, the
// history comparison, the divergence search and the advice charts): the
// price scale at the left, the corner and the month strip between the two
// panes, the volume scale at the left of the volume pane.
namespace day_chart {
constexpr Color price_scale = colors::peach;         // P_main_l
constexpr Color corner = colors::dark_cyan;          // the corner left of the month strip
constexpr Color month_strip = colors::light_cyan;    // P_mid
constexpr Color volume_scale = colors::light_green;  // P_qty_l
}  // namespace day_chart

}  // namespace ui
