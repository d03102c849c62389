#pragma once
// The reference-signal mark of one bar of the shown series (day and week
// periods): "U" (a small green box at the pane's top) or "D" (a small red
// box at its bottom), from where the volume of the nine bars before was
// traded against the bar's close, volume climaxes at new highs, pull-backs
// near the top of a long range, breakouts, gaps and support near the bottom
// of a range, and the selected short signal of the bar and the one before.
// Bars whose look-back reaches before bar 1 (the first 14), and tests whose
// ratio would divide by zero, give no mark.

#include <functional>
#include <string>

#include "indicators/bars.h"

namespace chart {

class f_pan;
struct ChartView;

// put_signal(k): bar k carries the selected short signal.
std::string test_pres_signal(const ind::BarColumns& bars, int n, int period_mode,
                             const std::function<bool(int)>& put_signal);

// The drawer's hook: the mark of bar i of disp_series into sig.
void draw_pres_signals(f_pan& w, const ChartView& view, int i, std::string& sig);

}  // namespace chart
