#pragma once
// BIAS: the distance of the close from its simple moving average, in percent
// of that average. The average rests on a running single-precision sum
// (sma.h) that starts at the first bar's window.

#include <vector>

#include "indicators/bars.h"

namespace ind {

struct BiasParams {
    int n = 6;
};

struct BiasSeries {
    int first = 0;  // bar of element 0
    std::vector<float> bias;

    int size() const { return static_cast<int>(bias.size()); }
};

// Bars read before `first`: n - 1.
int bias_lookback(const BiasParams& p);

// (C - MA) / MA * 100 of bars first..last, MA the mean close of the n bars
// ending at each; an average of 0 (no trade) gives 0. `first` is raised to
// the lookback, `last` lowered to the last bar; n below 1 or first past last
// gives an empty series.
BiasSeries bias(const BarColumns& bars, int first, int last, const BiasParams& p);

}  // namespace ind
