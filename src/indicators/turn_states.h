#pragma once
// Turning-point states: each bar of a line is bullish (1), bearish (-1) or
// without a state (0). A line's rule answers bull, bear or hold for each bar;
// hold continues the previous bar's state (1 or -1) or stays without one.
// The state before a line's first bar is none.
//
//   short line: the slope of the J line of a 12-bar KD (weights 3, seed 50)
//     and the bar's own move, with confirmations before a flip;
//   medium line: the direction of the 5-bar minus the 10-bar mean close, a
//     move of more than 4 % of the previous close deciding by its own sign;
//   long line: the slope of a 10-bar minus a 20-bar exponential average of
//     the close (seeded by simple means) measured against close / 1700, with
//     a two-bar memory of recent turns.
// The value a line's first bar compares its slope with is 50 (J, the mean
// difference and the average difference alike).
//
// Ratios (a change or a shadow over a close) are rounded to single precision
// before they are compared, and the thresholds are compared as the
// single-precision values nearest to them. A ratio over a close of 0 is 0.

#include <vector>

#include "indicators/bars.h"

namespace ind {

enum class TurnAnswer { bull, bear, hold };

// The state after an answer, from the previous state.
float turn_state(TurnAnswer a, float previous);

struct TurnSeries {
    int first = 0;             // bar of element 0
    std::vector<float> state;  // 1, -1 or 0

    int size() const { return static_cast<int>(state.size()); }
};

// Bars of the short line first..last (first raised to 11, the 12-bar
// window's start).
TurnSeries turn_short_line(const BarColumns& bars, int first, int last);

// Bars of the medium line first..last (first raised to 10); the means cover
// the 5 and 10 closes ending at each bar.
TurnSeries turn_medium_line(const BarColumns& bars, int first, int last);

// The long line with its averages seeded at bar `seed`: the 10- and 20-bar
// means of the closes ending at bar seed + 19 are the first averages, and
// the states run from that bar to last. With fewer bars (last below
// seed + 19) the seed means take the bars seed..last and the line decides
// the one bar `last`.
TurnSeries turn_long_line(const BarColumns& bars, int seed, int last);

}  // namespace ind
