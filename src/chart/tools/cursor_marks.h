#pragma once
// Marks that follow the cross-hair in particular modes (steps of
// move_cursor, cross_hair.h). The window line and the price level line are
// drawn with the XOR pen in white, so each move first draws the old line
// again (which removes it) and then the new one.

namespace chart {

class f_pan;

// The deduction markers of the moving averages (while ma_deduct_on and ma_on
// are -1): each average's "◇" of the previous move is covered in the main
// pane's desk colour (item 18), then printed in the line's colour 40 twips
// left of the body of the first bar of its window ending at the cursor bar,
// 160 twips below that bar's low (none when the window begins before bar 1).
void show_ma_marks(f_pan& w, int xc);

// The floating panel F_debug with the strategy program's debug texts of the
// cursor bar (debug_texts), placed at (x + 1800, y + 1500) from the mouse
// point, while the panel is wanted (debug_popup_on) and the program window is
// open; hidden for a bar without texts; left as it is while the cursor is on
// a blank place right of end_bar.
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
