#pragma once
// The AO oscillator: the mean of half the bar's range, (high - low) / 2, over
// a short period less the same mean over a long period. Half the range, not
// the bar's midpoint. Both means are running sums over the bars before and
// including each bar; values are stored in single precision.

#include <vector>

#include "indicators/bars.h"

namespace ind {

struct AoParams {
    int p1 = 5;   // the first mean's period
    int p2 = 34;  // the second mean's period
};

struct AoSeries {
    int first = 0;          // bar of element 0
    float before = 0;       // the AO of bar first - 1 (its seed)
    std::vector<float> ao;  // AO of bars first..last

    int size() const { return static_cast<int>(ao.size()); }
};

// The lowest bar a series can start at: both means of the bar before it must
// lie on bars 1 and up (row 0 holds no bar).
int ao_lowest(const AoParams& p);

// The AO of bars first..last; `first` is raised to ao_lowest(p) and `last`
// lowered to the last bar. A period below 1 or first past last gives an
// empty series.
AoSeries ao(const BarColumns& bars, int first, int last, const AoParams& p);

}  // namespace ind
