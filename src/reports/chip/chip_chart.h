#pragma once
// The institutions' estimated holdings by price level of one stock (table
// pres) laid out for the chip estimation screen: the price step of the scale,
// the twips per step, the y of a price, the colour band of an amount.

#include <array>
#include <string>
#include <vector>

#include "ui/types.h"

namespace ui {
class Canvas;
}

namespace reports::chip {

// The screen's two choices: the institution and the kind of mark.
enum class Institution { foreign = 0, trust = 1, dealer = 2, foreign_and_trust = 3 };
enum class ChipKind { long_chips = 0, absolute_buying = 1 };

// The where-condition on wise of a choice (fixed column names and values).
std::string chip_condition(Institution who, ChipKind kind);

inline constexpr int kMaxLevels = 100;
inline constexpr double kMinHolding = 500;

struct Level {
    float price = 0;
    std::array<float, 4> hold{};  // foreign, trust, dealer, the three together
};

// The price step from the lowest level alone (9999 without levels).
float price_tick(float min_prc);
// The colour of a bar of `value` (at least 500).
ui::Color bar_color(double value);

struct ChartScale {
    float max_prc = 0;
    float min_prc = 9999;
    float tick = 1;
    int row_step = 0;  // twips per price step, at least 1
    double y(double price) const;
};

// The scale of levels and close over a chart of `height` twips. The twips per
// step are kept between 1 and the 16-bit bound, so that the grid always
// advances and the figure stays a number of twips.
ChartScale chart_scale(const std::vector<Level>& levels, float close, double height);

// Every how many grid lines the scale prints a price: each one from 150 twips
// a step, every second one below, and more sparsely where every second label
// would still overlap its neighbour (a label stands about 200 twips high).
int label_every(int row_step);

// Draws the scale, the grid, the close line and the bars.
void draw_chart(ui::Canvas& main, ui::Canvas& price, const ChartScale& s, const std::vector<Level>& levels,
                float close);

}  // namespace reports::chip
