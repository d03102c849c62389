#pragma once
// The moving averages of the main pane (draw_ma_lines): up to seven simple or
// exponential averages of the close from ma.inf, and, while the deduction
// marks are asked for, one "◇" per average under the low of the oldest bar
// that the average of the last visible bar still holds.
//
// ma.inf, one quoted item per line: item 1 "y" (exactly) shows the marks
// (ma_deduct_on -1, any other text 0); then per slot 1..7 "1" for on (any
// other text off), its period and its colour (read only for a slot that is
// on); then seven exponential switches, one per slot (a non-zero number;
// missing trailing switches count as 0). A slot whose period is 0 or less is
// dropped; the slots on make the active lines 1..count in slot order.
//
// ma_buf: row 0 cell 0 the count of active lines, cell 850 the number of
// points; row k (line k) cell 0 its period, cells 1..n its values (0: no
// value), cell 850 its colour, cell 851 1 for an exponential line.
// ma_mark_pos entry k: the corner of line k's mark.
//
// Failures: a missing file, or one ending before item 1, ends the run before
// ma_deduct_on is set; one ending inside the 22 slot items, a period above
// 32767 or a colour out of range ends it with nothing drawn; a mark whose bar
// lies before row 0 or whose y leaves the 16-bit range ends the run there.

#include <vector>

#include "chart/overlay/overlay_frame.h"
#include "ui/types.h"

namespace chart {

class f_pan;

struct MaLine {
    int slot = 0;  // 1..7
    int period = 0;
    ui::Color colour = 0;
    bool exponential = false;
};

struct MaSettings {
    int shown = 0;  // -1: the deduction marks
    std::vector<MaLine> lines;
};

// Reads ma.inf from the data folder; sets ma_deduct_on as soon as item 1 is
// read. Throws as said above.
MaSettings read_ma_settings(ChartState& s);

// Values of one line at bars start..end (point 1 = bar start): the sum of
// the closes of bars max(start - p + 1, 1)..start divided by p at point 1
// (also for an exponential line and with fewer than p bars), 0 while the bar
// has fewer than p bars before it, then the simple mean of p closes or the
// chart's exponential average (calc_ema_close, 0 up to bar p + 20). Bars
// past last_bar have no value (0).
std::vector<float> ma_line_values(const OverlayBars& b, int start, int end, const MaLine& line);

// draw_ma_lines (declared with the other overlays in overlay_table.h).

}  // namespace chart
