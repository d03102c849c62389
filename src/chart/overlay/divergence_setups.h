#pragma once
// The strategy 3 overlay of the main pane (draw_divergence_setups): it reads
// the per-bar divergence codes the volume-price and average-price passes left
// in bar_div_code (units digit: bullish findings, tens digit: bearish ones)
// and turns a bar with three or more findings of one kind into a setup.
//
// Display mode (pan3_mode): -1 prints the confirmed signals over the whole
// view and a setup as pending (magenta "△" under the low, cyan "▽" over the
// high) only on the last three bars while no later bar broke it; 0 prints
// every setup as pending, the divergence crosses "Ⅹ" of bars with two
// findings, and no signal.
//
// A setup confirmed by a breakout (breakdown) within three bars, with its
// extreme of the last eight bars, the later closes and the money-flow pivot
// agreeing, and (long side) a candle check passed, is a candidate; the J
// filters, the next-bar filters and three stages per side turn it into a
// white "▲" / "▼" (or a hollow "▽" while the 20-bar average still rises);
// each solid mark opens an exit walk (calc_exit_prc), and one on the bar
// before end_bar is handed to the AI selection.
//
// A bar whose ratios would divide by zero, whose ten-bar volume window is
// all spikes (ten zero volumes), or whose windows reach before the first bar
// (a bar near the series' start), is skipped; the pass goes on. Rows after
// last_bar read as 0 and confirm nothing.

#include "chart/overlay/overlay_frame.h"

namespace chart {

class f_pan;
struct FrameMarks;

// The candle check of a long setup of bar i with body factor f and the
// spike-free ten-bar volume m; `light` is the bar's traffic-light level.
bool setup_candle_ok(const OverlayBars& b, int i, float f, double m, int light);

// Reads the settings' pan3_mode, the shown bars and the drawer's traffic-light
// levels (flow_level_hist, whose entry 0 it sets to 0); a signal handed to the
// AI selection sets ai_trd.
void draw_divergence_setups(f_pan& w, const ChartDocument& doc, const ChartSettings& cfg, const ChartView& view,
                            ChartWork& work, ChartShared& shared, FrameMarks& marks, float& main_scale,
                            float& main_base);

}  // namespace chart
