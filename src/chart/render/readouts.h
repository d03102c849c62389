#pragma once
// The controls around the main price pane that the main-chart drawer fills
// while it paints: the price-level labels beside the pane's right edge, the
// read-out row of one bar above the chart, and the grid step and style of
// the pane with the font of its left axis.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "chart/chart_state.h"

namespace ui {
class Canvas;
class Label;
}  // namespace ui

namespace chart {

class f_pan;

// ---- price levels

// Up to twelve labels, one per price level of the six price-level lists
// (price_level_lists 1..6 with price_level_counts, as the price-level finder
// left them: 1..3 levels through swing highs scored 71 and more, 41 to 70,
// 40 and less; 4..6 the same through swing lows). The lists are visited
// lowest score first, highs before lows (3, 6, 2, 5, 1, 4); the labels are
// taken from element 11 down to element 0, so the levels of the best-scored
// bands are the first to go unlabelled. Each placed label gets its colours,
// its top pane_height - (p - base) * scale - 75 and the caption "← " and the
// price. Labels not placed keep their position. Refresh the lists with the
// price-level finder before the call.
void show_price_levels(std::span<ui::Label, 12> L_kline, double pane_height, float base, float scale,
                       const ChartWork& s);

// ---- the read-out row

struct OhlcReadout {
    std::string date;                  // L_date
    std::array<std::string, 4> price;  // L_o_num, L_h_num, L_l_num, L_c_num
    std::array<int, 4> price_item{};   // desk item of each price's colour: 43 up, 42 unchanged, 44 down
    // The change text and volume; nothing when the bar has no bar before it
    // in the table (bar 0): those labels then keep their captions.
    std::optional<std::string> diff;  // L_diff; nothing also when the previous close is 0 or less
    int diff_item = 0;                // desk item of L_diff's colour (0: keep)
    std::optional<std::string> qty;   // L_qty_num
};

// The read-out of row `bar` of disp_series. Prices show the stored prices
// also while the restoration shifts the bars from rev_bar on, rounded down to
// 0.01 after adding 0.001 (so a single just below 61.55 reads 61.55); each is
// coloured against close - change. The bar's change is rewritten in the
// series to close minus the previous close, and the change text is "▲" or
// "▼" with the change and its percentage of the previous close ("▲1.00
// 1.53%"). Throws std::out_of_range for a bar outside the table.
OhlcReadout ohlc_readout(ChartView& s, int bar);

// Shows ohlc_readout(view, bar) in the read-out labels of the chart window,
// in the desk colours of the settings.
void show_ohlc(f_pan& w, const ChartSettings& set, ChartView& view, int bar);

// ---- grid step and style

// The grid step for a price span: the first row whose bound the span stays
// below (2 -> 0.1, 5 -> 0.5, 15 -> 1, 25 -> 3, 50 -> 5, 150 -> 10, 300 -> 30,
// 600 -> 50, 1500 -> 100, 3000 -> 200), else 500.
float grid_step(float span);

// grid_step(span), and the desk settings of the pane: the line style of
// P_main_m from item 15 ("直線" solid, "虛線" dashed, "點線" dotted, other
// text: unchanged), the text colour of P_main_l from item 4 (unchanged when
// it is not a number), and its font from item 5: characters 2 to 81 name it,
// the first gives the style ("0" plain, "1" bold, "2" italic, other: bold
// italic); an empty item 5 leaves the font.
float set_grid_style(ui::Canvas& P_main_m, ui::Canvas& P_main_l, const std::array<std::string, 51>& desk, float span);

}  // namespace chart
