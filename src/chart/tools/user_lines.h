#pragma once
// The line tool: straight lines drawn with two clicks while line_on is -1.
//
// The first click in a pane (main pane with any Shift mask, a sub-pane
// without one) fixes point 1 at the cross-hair point (cursor_pt_x / _y);
// the rubber band then follows the cross-hair (move_cursor). The second
// click fixes point 2:
//   - on the main pane the line is stored in the stock's line store
//     (cut_pts / cut_styles / cut_count, at most 50 lines, saved per stock
//     in cut\<code>.hst) by the date numbers and prices of its two points,
//     in the colour of C_color, and drawn: Shift (mask 1) a segment (kind 0);
//     Alt (mask 4) an arrow with two wings and the percentage change as a
//     label (kind 0: after a redraw only the shaft shows); any other mask a
//     segment that the main-chart drawer extends across the pane (kind 1);
//   - on a sub-pane the extended line stays in XOR and is not stored.
// A point's bar is taken within 1..last_bar, so a point in the blank places
// right of the last bar stores the last bar's date. A 51st line is refused
// with a hint; the store keeps its 50.

#include <optional>
#include <string>

namespace chart {

class f_pan;
struct ChartState;

// A click of the line tool in pane 0..4 with the Shift mask of the click.
void line_click(f_pan& w, int pane, int shift);

// The kind stored for the Shift mask of the second click: 0 a segment
// (Shift, Alt), 1 an extended line (any other mask).
int line_kind(int shift);

// The bar of a mouse x on the main pane of width W, within 1..last_bar.
int line_point_bar(const ChartState& s, double W, double x);

// The arrow's direction in degrees 0..360 (counter-clockwise, y up): from
// point 2 back towards point 1. Defined for equal x too.
double arrow_angle(double x1, double y1, double x2, double y2);

// How far the arrow's label moves left of the shaft's midpoint: 550 twips
// for an angle within 90..270 and a rise, 750 for an angle outside it and a
// fall, else 0.
double arrow_label_shift(double angle, float p1, float p2);

// The arrow's label: the change from p1 to p2 in percent, "0.00" and "%";
// nothing when p1 is 0.
std::optional<std::string> arrow_label(float p1, float p2);

}  // namespace chart
