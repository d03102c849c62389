#pragma once
// The right-edge price levels of the main pane: where straight lines through
// the swing highs and through the swing lows of the 100 bars ending at
// end_bar meet the chart's right edge, laid out as if those bars filled a
// pane of H x W twips. The levels go to price_level_lists 1..6: lines
// through highs starting at position 71..100 (new), 41..70, 1..40 (old),
// then the same through lows; each list ascending without repeats, the
// prices cut (not rounded) to two decimals. A window that does not give a
// sound layout (fewer than 100 bars, one single price, 50 swing points on a
// side, more than 50 levels in a list, a pane too wide) leaves every list
// empty.

#include <array>
#include <span>
#include <vector>

namespace chart {

struct ChartView;
struct ChartWork;

struct LevelBar {
    float high, low, close;
};

// The six lists (high new, middle, old; low new, middle, old) of a window
// of exactly 100 bars, oldest first; nothing for a window without levels.
std::array<std::vector<float>, 6> price_levels(std::span<const LevelBar> bars, float H, float W);

// Fills price_level_lists / price_level_counts 1..6 of `work` from the
// view's disp_series.
void calc_price_levels(const ChartView& v, ChartWork& work, double H, double W);

}  // namespace chart
