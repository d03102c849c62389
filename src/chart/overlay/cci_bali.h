#pragma once
// The average-price divergence overlay of the main pane (draw_cci_bali): one
// pass over the visible bars that computes, per bar, a CCI of the period in
// cci_bali.inf with its band over the last 66 values, the 20-bar average's
// trend state, the 9-bar KD J line and the volume averages, and runs the
// signal sections in a fixed order:
//   trend state, index breadth marks ("000" only), J line and streak,
//   pull-back marks "。" on the 20-bar average, CCI high zone, volume bursts
//   and shadows, bearish divergence, CCI low zone, bullish divergence, the
//   re-coding of bar_div_code, (mode 4) the trend-state families, and last
//   the signal stages of cci_bali_stages.h.
//
// The four sub-flags cci_mode_a..d (divergence, zone, trend, turn) select the
// display mode; the traffic light (light_on with light_mode), the strategy 5
// light (light_by_pan5) and show_marks gate what is printed. A mark above
// the high of bar i registers -i in mark_list and +10 in bar_mark_code, one
// below the low +i and +1; a gated-off mark still registers.
//
// Work range: CCI values from work_start = max(first_bar - 72, 1); the pass
// runs from bar work_start + 72 (never below 73) to end_bar. A view with
// end_bar - work_start > 830 draws nothing and touches none of the outputs.
// Rows after last_bar hold no bar: they read as 0, and no bar there is
// worked.
//
// cci_bali.inf: the CCI period, then colours 1..4. A missing file is written
// with "9", "16776960", "16711935", "16744448", "32896"; a file of three
// items is completed with the last two and rewritten; fewer than three items
// fail (the overlay draws nothing).

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "chart/overlay/cci_series.h"
#include "chart/overlay/overlay_frame.h"
#include "indicators/bars.h"
#include "ui/types.h"

namespace chart {

struct CciBaliSettings {
    int period = 9;
    std::array<ui::Color, 4> colours{};
};
// Reads cci_bali.inf, writing or completing it as above.
CciBaliSettings read_cci_bali_settings();

// The CCI values of one run (CciBaliSeries): the value of the window of
// `period` typical prices ending at a bar, for bars work_start + period - 1
// .. end_bar. A window of equal typical prices repeats the value before it
// (0 for the first).
CciBaliSeries cci_bali_series(const ind::BarColumns& bars, int work_start, int end_bar, int period);

// The band of bar i (CciBand): hi - 0.15 (hi - lo) and lo + 0.15 (hi - lo)
// over the CCI values of bars i - 65 .. i, starting at the first value there
// is.
CciBand cci_band(const CciBaliSeries& c, int bar);
// cci_band of each bar from..to in one sweep ([bar - from]): the highest and
// the lowest value of each window as cci_band's running max and min keep
// them (the first of equal values; a value that is not a number never).
std::vector<CciBand> cci_bands(const CciBaliSeries& c, int from, int to);

// The 20-bar average's run over the six bars ending at bar i: "U" a clean
// rise, "u" a flawed rise, "D" a clean fall, "d" a flawed fall, "" none (or
// a rise on a bar in down_bars, a fall on one in up_bars). A flat run counts
// as rising. Writes slope and slope_next when the two newest averages are
// above 0, else sets slope to 0.
std::string cci_trend_state(const OverlayBars& b, int i, const std::vector<int>& down_bars,
                            const std::vector<int>& up_bars, float& slope, float& slope_next);

// bar_div_code after the re-coding by the 20-bar average's slope: on a rising
// average the bullish digit grows by 2 and a single bearish finding is
// dropped; on a falling one the mirror.
int recode_div_code(int code, float slope, float slope_next);

}  // namespace chart
