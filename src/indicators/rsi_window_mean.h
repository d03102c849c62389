#pragma once
// RSI of the plain means of a sliding window of changes, oldest bar first:
// at each bar the n changes ending there (close-to-close, or the stored
// change column with p.window_by_change) are summed into a rise sum (changes
// of 0 or more) and a fall sum (the size of each fall), both divided by n,
// and RSI = rise / (rise + fall) * 100. No smoothing
// carries from bar to bar except the value kept while rise + fall is 0.
// Values are single precision, rounded through float at every store.

#include "indicators/bars.h"
#include "indicators/rsi.h"

namespace ind {

// Bars read before `first`: n (the n changes up to bar first need the close
// of bar first - n), n - 1 with p.window_by_change.
int rsi_window_mean_lookback(const RsiParams& p);

// RSI of bars first..last; p.seed is the value before bar first, kept while
// both means are 0 (p.smooth_by_change is not used). `first` is raised to the
// lookback, `last` lowered to the last bar; n below 1 or first past last gives
// an empty series.
RsiSeries rsi_window_mean(const BarColumns& bars, int first, int last, const RsiParams& p);

}  // namespace ind
