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

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chart/osc/sub_pane_frame.h"

namespace chart {

class f_pan;

// The reference step of a highest volume M.
std::int64_t qty_ref_step(double highest);

// The band of the volume-family panes (volume, trades, lots) over their
// highest value M: top 1.2 M, base -0.05 top, reference lines at the
// multiples of qty_ref_step(M) up to top.
struct QtyBand {
    ValueScale v;
    float top = 0;
    std::int64_t step = 0;
};
QtyBand qty_band(const SubPane& pane, float highest);

// The title, then the band's reference lines in colour ref between the pane
// styles.
void draw_qty_frame(SubPane& pane, const QtyBand& band, const char* title, ui::Color ref);

// The bars the volume family shows: first_bar - 1 (from bar 1) .. end_bar;
// nothing for a view of more than 831 bars.
struct QtySpan {
    int first = 0, last = 0;
};
std::optional<QtySpan> qty_span(const ChartView& s);

// The settings the volume-family panes share: the six colours of qty.inf.
std::array<ui::Color, 6> qty_colours(const std::vector<std::string>& fields);

void draw_qty_pane(f_pan& w, ChartState& s, int p);

}  // namespace chart
