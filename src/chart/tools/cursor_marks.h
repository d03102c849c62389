#pragma once
// Marks that follow the cross-hair in particular modes (steps of
// move_cursor, cross_hair.h). The window line and the price level line are
// drawn with the XOR pen in white, so each move first draws the old line
// again (which removes it) and then the new one.

namespace chart {

class f_pan;

// The deduction markers of the moving averages under the first bar of each
// average's window ending at the cursor bar. The moving-average overlay
// keeps no line buffer yet, so there is nothing to mark.
void show_ma_marks(f_pan& w, int xc);

// The floating panel of the strategy script's debug texts of the cursor
// bar. The script keeps no per-bar debug texts yet, so the panel stays as
// it is.
void show_debug_panel(f_pan& w, double x, double y);

// While Alt is held in the day period: the vertical line on P_main_m
// inout_days - 1 bars left of the cursor centre xc (window_mark_x; -80 when
// none). The caller has set the XOR pen.
void move_window_line(f_pan& w, int xc);

// While the price-volume mode is on: the horizontal line across P_main_r
// from 550 to its width - 30 at the main pane's new cursor y. The line drawn
// last is kept in pq_line_y (-80: none), so a move through a sub-pane, which
// parks cross_y(0), still removes it at the next move in the main pane.
void move_price_level_line(f_pan& w, double y);

}  // namespace chart
