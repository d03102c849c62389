#pragma once
// Commodity channel index of the typical price TP = (high + low + close) / 3:
// over the n bars ending at each bar, mean = the mean TP and md = the mean
// of |TP - mean|, and CCI = (TP - mean) / (0.015 md). Typical prices, sums
// and values are single precision, rounded through float at every store.

#include <vector>

#include "indicators/bars.h"

namespace ind {

struct CciParams {
    int n = 9;
    float seed = 0;  // the value before bar first, kept while md is 0
};

struct CciSeries {
    int first = 0;  // bar of element 0
    std::vector<float> cci;

    int size() const { return static_cast<int>(cci.size()); }
};

// Bars read before `first`: n - 1.
int cci_lookback(const CciParams& p);

// CCI of bars first..last; a window of equal typical prices (md = 0) keeps
// the previous value. `first` is raised to the lookback, `last` lowered to
// the last bar; n below 1 or first past last gives an empty series.
CciSeries cci(const BarColumns& bars, int first, int last, const CciParams& p);

}  // namespace ind
