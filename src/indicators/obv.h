#pragma once
// On-balance volume weighted by where the close lies in the bar's range: a
// running total T of volume (close - low - (high - close)) / (high - low),
// +1 at the high, -1 at the low, 0 at the middle. The total is rounded to a
// whole number after every bar, halves to even; a bar with high = low leaves
// it unchanged. It runs from the first bar of the series, so the total at a
// bar does not depend on where a view begins.

#include <vector>

#include "indicators/bars.h"

namespace ind {

struct ObvParams {
    int lowest = 0;  // the bar the total starts from (the chart's bar 1)
};

struct ObvSeries {
    int first = 0;           // bar of element 0
    std::vector<float> obv;  // T after each bar, single precision

    int size() const { return static_cast<int>(obv.size()); }
};

// Bars read before `first`: every bar from p.lowest (the whole history).
int obv_lookback(const ObvParams& p);

// T after each bar first..last; the bars p.lowest..first - 1 enter the total
// and give no value. The total is held in double precision (whole numbers are
// exact far past a 32-bit total) and stored as the nearest float. `first` is
// raised to p.lowest, `last` lowered to the last bar; first past last gives
// an empty series.
ObvSeries obv(const BarColumns& bars, int first, int last, const ObvParams& p);

}  // namespace ind
