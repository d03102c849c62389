#pragma once
// The volume pane "成交量" (indicator 1): one filled bar per bar, coloured by
// its close against its open, and up to two moving averages of the volume,
// drawn into the frame of osc/sub_pane_frame.h.
//
// Settings qty.inf (data_dir): the colours of a bar closing above, below
// and at its open, the volume legend colour, the first and second average's
// colours; then (flag, period) for each average, on when its flag is "1"
// and its period is above 0.
//
// The pane shows bars first_bar - 1 .. end_bar (from bar 1); a view of more
// than 831 bars draws nothing. The scale runs from -0.05 top to top = 1.2 M,
// M the highest volume shown; reference lines stand at the multiples of
// lead_digit_round(Int(M / 2)) up to top.

#include <cstdint>

namespace chart {

class f_pan;

// The reference step of a highest volume M.
std::int64_t qty_ref_step(double highest);

void draw_qty_pane(f_pan& w, int p);

}  // namespace chart
