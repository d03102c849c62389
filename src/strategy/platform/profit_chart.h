#pragma once
// The figures of the back-test's profit chart (F_fig): the cumulative profit
// after each trade, its new highs, and the scale of both axes.
//
// A trade's profit is its points per share × its lots × 1000, in single
// precision; the running sum is kept in double precision. The vertical axis
// spans the curve's lowest to highest value with a tenth of the range added
// above and below; a curve that never moves gets a range around its value.
// Both axes step by the entry of the axis step table nearest to their target
// (the range / 9, the trade count / 10).

#include <array>
#include <vector>

#include "strategy/platform/position_book.h"

namespace strategy::platform {

// The axis step values 1, 2, 5, 10, 20, 25, 50 ... 500,000,000.
const std::array<double, 35>& axis_steps();

// The step for a target: the first table entry not below it is compared with
// the one before it, and the nearer one taken (a tie takes the larger); 1
// for a target of 1 or less, the last entry for a target beyond it. With
// `single`, target and entries are compared in single precision.
double nearest_axis_step(double target, bool single = false);

struct ProfitCurve {
    std::vector<double> points;  // [i] the cumulative profit after trade i + 1
    std::vector<bool> new_high;  // [i] above every earlier point (the first always)
    double highest = 0, lowest = 0;
};
ProfitCurve profit_curve(const std::vector<Trade>& trades);

struct ProfitScale {
    double top = 0, bottom = 0;  // the values at the plot's top and bottom edges
    double vstep = 1;            // between horizontal grid lines
    double hstep = 1;            // trades between vertical grid lines
    int k = 0;                   // trades across the plot: the count × 1.05, halves to even
    double yscale = 0;           // plot twips per unit of profit
    float xscale = 0;            // plot twips per trade
};
// The scale of a curve of at least one point.
ProfitScale profit_scale(const ProfitCurve& curve);

// The plot area in the chart's twips.
namespace plot {
inline constexpr double left = 1500, right = 11000, top = 500, bottom = 6500;
}

}  // namespace strategy::platform
