#pragma once
// The drawing primitives of the chart's mouse tools, all in twips of the
// pane they draw on:
//   draw_cross       the line tool's rubber band in pane 0..4 (XOR, white);
//   draw_cut_line    a stored user line on P_main_m, extended across it;
//   draw_range_mark  the XOR band that follows a drag over P_main_m.
// Extending a line through two points: flatter than 45 degrees it runs from
// x = 50 to the pane's width - 80, otherwise from y = 40 to the pane's
// height; two equal points give no line.
//
// The rubber band's ends now shown are line_pt_x / line_pt_y of the pane
// (x -80, -80 and y -80, -180: none shown); the band's x are range_mark_x
// (-80, -100: none). Both are XOR marks: drawing the same mark again
// removes it, so each call first erases what its state says is shown.

#include <cstdint>
#include <optional>

namespace chart {

class f_pan;

struct Segment2 {
    double x1, y1, x2, y2;
    bool flat;  // from the left to the right edge
};

// The segment of the line through (x1, y1), (x2, y2) across a plot of
// width W and height H; nothing when the points are equal.
std::optional<Segment2> extend_line(double x1, double y1, double x2, double y2, double W, double H);

// The rubber band of pane `pane` (0..4) through two points. Unchanged points
// do nothing. The call leaves the five panes' pens in XOR (the caller puts
// the copy pen back).
void draw_cross(f_pan& w, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int pane);

// A user line through the two points on P_main_m in `color`.
void draw_cut_line(f_pan& w, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t color);

// The drag band from x1 to x2: kind 1 the bottom 500 twips of P_main_m (the
// scroll drag), any other kind from y = 80 to 20 twips above the bottom.
void draw_range_mark(f_pan& w, int x1, int x2, int kind);

}  // namespace chart
