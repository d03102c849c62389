#pragma once
// Money flow over the last n bars, of two kinds:
//   money flow index: the share of the rising money flow in the whole, in
//   percent. A bar's money flow is its typical price (H + L + C) / 3 times
//   its volume; it rises when the typical price is above the previous bar's,
//   falls when below, and counts for neither when equal. Cut down to two
//   decimals (66.6666 -> 66.66).
//   money flow ratio: the sum of (2C - H - L) / (H - L) x volume over the
//   sum of the volumes; a bar with H = L adds its volume to the divisor only.
//   Cut down to three decimals, towards minus infinity (-0.1234 -> -0.124).
// Bars up to bar n give 0: their window reaches bar 0 (no bar in the chart's
// series) or before it.

#include <vector>

#include "indicators/bars.h"

namespace ind {

enum class MfiKind { index, ratio };

struct MfiParams {
    int n = 14;
    MfiKind kind = MfiKind::index;
    // The index of a window whose typical prices never change (no money flow
    // either way).
    float flat = 50;
};

struct MfiSeries {
    int first = 0;  // bar of element 0
    std::vector<float> mfi;

    int size() const { return static_cast<int>(mfi.size()); }
};

// Bars read before `first`: n (the previous typical price of the window's
// first bar).
int mfi_lookback(const MfiParams& p);

// The values of bars first..last (first at least 0; last lowered to the last
// bar). A window with no volume gives a ratio of 0. n below 1 or first past
// last gives an empty series.
MfiSeries mfi(const BarColumns& bars, int first, int last, const MfiParams& p);

}  // namespace ind
