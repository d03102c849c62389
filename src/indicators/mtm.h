#pragma once
// Momentum of the close: MTM = close - close n bars earlier, and its simple
// moving average over m MTM values (a running single-precision sum, sma.h)
// counted from the first bar of the series asked for.

#include <vector>

#include "indicators/bars.h"

namespace ind {

struct MtmParams {
    int n = 10;  // momentum distance in bars
    int m = 10;  // MTM values in the average
};

struct MtmSeries {
    int first = 0;  // bar of element 0
    std::vector<float> mtm;
    std::vector<float> ma;  // 0 for the first m - 1 elements

    int size() const { return static_cast<int>(mtm.size()); }
};

// Bars read before `first`: n.
int mtm_lookback(const MtmParams& p);

// MTM and its average of bars first..last. `first` is raised to the
// lookback, `last` lowered to the last bar; n or m below 1, or first past
// last, gives an empty series.
MtmSeries mtm(const BarColumns& bars, int first, int last, const MtmParams& p);

}  // namespace ind
