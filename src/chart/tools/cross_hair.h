#pragma once
// The cross-hair of the chart window and the read-outs that follow it.
//
// While cross_on is -1 the mouse moves over the main pane (0) and the four
// sub-panes (1..4), and the arrow keys, call move_cursor. The cross-hair is
// made of line controls (Ln_v, Ln_h) and value labels (L_cross) that move
// without repainting the panes; the marks that have to be drawn (the window
// line, the price level line, the rubber-band line) are drawn with the XOR
// pen, so drawing them again at the old place removes them.
//
// Geometry (twips of the panes, y downwards): bar pitch P = 112 bar_width,
// body B = P x_scale, W the width of P_main_m. Place p (1 = rightmost) spans
// W - 80 - p P .. W - 80 - (p - 1) P; the cursor bar is end_bar +
// right_blank - cursor_bar + 1 (cursor_bar is the cursor's place). Values:
// y = H - (v - pane_base(k)) pane_scale(k), H the height of the pane's right
// box; a sub-pane's horizontal line stands 20 twips above the mouse y.
//
// State in ChartState: cross_x (x of the vertical lines, -80 while off),
// cross_y (y of the horizontal line per pane; -80 none), cursor_pt_x/y (the
// snapped point the line tools take), lock_on / lock_mode (the lock: main
// pane 1 open .. 4 close, sub-pane the k-th line drawn).

#include <string>

namespace chart {

class f_pan;
struct ChartState;

// Place of the cursor for a mouse x (at least 1), and its snapped x, the
// centre of the bar body at that place (halves to even).
int cursor_place_at(const ChartState& s, double W, double x);
int cursor_centre(const ChartState& s, double W, int place);

// The label text of a cross-hair value: "########" above 1000 in magnitude,
// else "####.00".
std::string cross_value_text(double v);

// move_cursor(w, x, y, pane), declared with the keys (shell/keyboard.h),
// moves the cross-hair to the mouse point (x, y) of pane `pane` (0..4; 5
// from the keys when no pane holds a line: only the vertical lines move).
// With a lock on in the pane, y becomes the locked value's y. It always ends
// with show_cursor_data.

// Mouse moves over the five middle boxes call move_cursor while cross_on is
// -1.
void wire_cross_hair(f_pan& w);

// Refreshes the read-outs for the bar under the cursor: the price labels,
// the main-chart legend and, per visible sub-pane in the order 1..4, its
// legend or the strategy program's values.
void show_cursor_data(f_pan& w);

// The cross-hair switched off: lines parked at -80, value labels hidden,
// the cursor on the rightmost place, the read-outs refreshed.
void cross_hair_off(f_pan& w);

}  // namespace chart
