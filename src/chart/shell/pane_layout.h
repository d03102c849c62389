#pragma once
// The table of pane tops (twips) by number of sub-panes: row n = the number
// of sub-panes (0..5), column c = the pane row: 1 main pane, 2 the strip under
// it, 3..6 sub-panes 1..4, 7 the comparison strip. A top equal to the bottom
// of the pane area (pan_area_h) means the row is not shown. Column 0 stays 0.

#include <array>
#include <cstdint>

namespace chart {

using PaneTops = std::array<std::array<std::int16_t, 8>, 6>;

// From the main-pane shares (main.inf; share 0 is not used), the height basis
// grid_area_h and the bottom of the pane area pan_area_h.
PaneTops pane_tops(const std::array<float, 5>& main_rate, int grid_area_h, int pan_area_h);

}  // namespace chart
