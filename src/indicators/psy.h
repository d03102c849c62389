#pragma once
// Psychological line: the share of rising bars among the last n, in percent.
// A bar rises when its change column is above 0 (a change of 0 does not
// count); the close itself is not compared.

#include <vector>

#include "indicators/bars.h"

namespace ind {

struct PsyParams {
    int n = 12;
    // A bar rises when its close is above the previous bar's close (the
    // strategy language's rule); reads one bar more before `first`.
    bool by_close = false;
};

struct PsySeries {
    int first = 0;  // bar of element 0
    std::vector<float> psy;

    int size() const { return static_cast<int>(psy.size()); }
};

// Bars read before `first`: n - 1 (n when by_close).
int psy_lookback(const PsyParams& p);

// PSY of bars first..last: count / n * 100, stored single precision. `first`
// is raised to the lookback, `last` lowered to the last bar; n below 1 or
// first past last gives an empty series.
PsySeries psy(const BarColumns& bars, int first, int last, const PsyParams& p);

}  // namespace ind
