#pragma once
// Parabolic stop-and-reverse line with reference days, oldest bar first. The
// run starts at bar `start` against the trend of the n closes ending there:
// long (stop = lowest low of those n bars) when the close did not rise over
// them, short (stop = highest high) when it rose. Each bar moves the stop
// towards the extreme point by the acceleration factor, which starts at
// `step`, grows by `step` at each new extreme and is capped at `max`. A bar
// that touches the stop reverses the run; the new stop is the extreme of the
// n bars ending at that bar, and the row keeps the broken stop beside it.
// Values are single precision, rounded through float at every store.

#include <vector>

#include "indicators/bars.h"

namespace ind {

struct SarParams {
    int n = 3;          // reference days
    float step = 0.02f;
    float max = 0.2f;
};

struct SarLines {
    int first = 0;                 // bar of element 0 (the start bar)
    std::vector<float> long_stop;  // the stop of a long run (0 while short)
    std::vector<float> short_stop; // the stop of a short run (0 while long)

    int size() const { return static_cast<int>(long_stop.size()); }
};

// The lines of bars start..last and one element beyond last (the stop
// projected for the next bar). The caller keeps start - n + 1 >= 0, n >= 1
// and last within the columns; otherwise the lines are empty.
SarLines sar(const BarColumns& bars, int start, int last, const SarParams& p);

}  // namespace ind
