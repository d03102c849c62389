#pragma once
// The strategy 4 overlay of the main pane (draw_consolidation_boxes):
// consolidation boxes and their breakouts.
//
// The reference bar i walks down from the newest bar to max(first_bar - 3,
// 1) - 8, at most to bar 1 (no 850-bar limit). Its look-back takes the older bars one by one;
// a bar whose range does not overlap bar i's (touching counts as outside) is
// an outside bar, and two outside bars in a row end the look-back: the bars
// before them, back to bar i, are the box candidate. With eight or more
// inside bars, top = the third-highest high and bottom = the third-lowest
// low (the first two outside bars left out), and a narrow enough band, the
// box runs forward while later bars still overlap top..bottom; its last bar
// e ends it. The box is outlined in silver while pan4_mode (the box flag,
// flipped by F3) is on. A close above the top on e or e + 1 prints a white
// "▲" under that bar, a close below the bottom a white "▼" over it, and each
// mark starts a stop line at e (calc_exit_prc4): at the bottom (top) for a
// box within 5 %, else at 0.95 x top (1.05 x bottom). After a box the walk
// goes on at its second-oldest bar, else at i - 1.
//
// The first bar of the series ends a look-back as two outside bars do (a
// box may start at bar 1). A look-back that finds no two outside bars in a
// row within 49 bars gives no box at its reference bar, and the walk goes on
// with the bar before it.

#include "chart/overlay/overlay_frame.h"

namespace chart {

class f_pan;

// A consolidation box found at reference bar i.
struct ConsolidationBox {
    int places = 0;  // J: bars i - places + 1 .. i
    int inside = 0;  // t
    float top = 0;
    float bottom = 0;
};
// The box of reference bar i, or nothing (fewer than eight inside bars, a
// band too wide, or a look-back without an end).
std::optional<ConsolidationBox> consolidation_box(const OverlayBars& b, int i);

// The overlay on w's main pane for the view `v` with the scale the drawer
// fixed; its stop lines are the strategy exit walks (strategy_marks/
// exit_walks.h, as calc_exit_prc4 draws them), and the main-chart legend is
// refreshed once after them when there was any. What the walk decided is
// kept in `work` bar by bar with the rows it read (overlay/kept_overlays.h):
// a drawing takes every decision the rows, the newest bar and end_bar it
// read leave as they were and lays it out in its own frame.
void draw_consolidation_boxes(f_pan& w, const ChartView& v, const ChartSettings& set, ChartWork& work, float main_scale,
                              float main_base);

}  // namespace chart
