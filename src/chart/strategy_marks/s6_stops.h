#pragma once
// Strategy 6's stop-loss marks (pan6_on, any period): a long/short position
// model replayed over the bars from 20 bars before the first visible bar to
// end_bar, starting flat with stop 0 on every drawing. Per bar, in order:
//   - a close below (above) the stop closes a long (short) position; a close
//     at the stop keeps it;
//   - long breakout (not long): C above H1 and H2, or above H2 and H3, with
//     (C - L5) / L5 >= 0.012 and an upper shadow (H - C) / C1 <= 0.013 or
//     shorter than 0.8 (C - L): long, stop O1; short breakout the mirror;
//   - after a volume burst (flat only): the burst bar k = j - 1 (else j - 2)
//     whose (C - L) / previous close >= 0.015, volume >= 1.5 x its 20-bar
//     mean, (close of k - L) / close of k >= 0.03 and (20-bar slope m >
//     -0.008 or C below k's low): long, stop close of k; short the mirror
//     (m < 0.008 or C above k's high);
//   - bullish engulfing (not long): (C - O) / C1 > 0.015, (O1 - C1) / C2 >=
//     0.015, C >= O1, O < C1: long, stop C1; bearish (not short) the mirror
//     with stop O1;
//   - an entry is confirmed by J (KD 9): a long whose J falls or a short
//     whose J rises is cancelled and leaves the model flat.
// A confirmed long prints a yellow "▲" at y(L) + 50, a short a yellow "▼" at
// y(H) - 200, x the bar's place edge.
//
// Ratios are rounded to single precision before they are compared. The
// replay starts no earlier than bar 18, the first bar whose look-back (bar
// j - 4) and KD exist; a rule whose divisor is 0 is not met.

#include <vector>

#include "chart/strategy_marks/light_frame.h"
#include "chart/strategy_marks/work_series.h"

namespace chart::strategy_marks {

inline constexpr int kStrategy6FirstBar = 18;

std::vector<TriangleMark> strategy6_marks(const ind::ChartBarsView& bars, SigRows& rows, int first_bar, int end_bar,
                                          const LightGeometry& geo);

}  // namespace chart::strategy_marks
