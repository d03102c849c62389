#pragma once
// Relative strength index of the close, oldest bar first: the mean gain U
// and mean loss D of the close-to-close changes, RSI = U / (U + D) * 100.
// Values are single precision, rounded through float at every store.

#include <vector>

#include "indicators/bars.h"

namespace ind {

struct RsiParams {
    int n = 6;
    float seed = 50;  // the value before bar first, kept while U + D is 0
    // The bars after `first` smooth with their change column instead of the
    // close-to-close difference (the strategy language's rule).
    bool smooth_by_change = false;
    // rsi_window_mean only: the window's changes are the bars' stored change
    // column instead of the close-to-close difference (the recompute run's
    // rule); the window then reads no bar before its own n.
    bool window_by_change = false;
};

struct RsiSeries {
    int first = 0;  // bar of element 0
    std::vector<float> rsi;

    int size() const { return static_cast<int>(rsi.size()); }
};

// Bars read before `first`: n (the n changes up to bar first need the close
// of bar first - n).
int rsi_lookback(const RsiParams& p);

// RSI of bars first..last with Wilder's smoothing: at bar first, U and D are
// the means of the gains and losses of the n changes ending there; each later
// bar's change d gives U = ((n - 1) U + max(d, 0)) / n and D = ((n - 1) D +
// max(-d, 0)) / n. While U + D is 0 the previous value stays (p.seed at
// first). `first` is raised to the lookback, `last` lowered to the last bar;
// n below 1 or first past last gives an empty series.
RsiSeries rsi(const BarColumns& bars, int first, int last, const RsiParams& p);

// For tests: RSI as rsi() takes it where it walks the series by eight chains
// side by side (a series of 1,024 bars or more, each eighth at least 32 x n
// bars, on a processor with the fused path, no NaN change, no bar with U + D
// of 0, the chains met), into `out`; false where it does not, `out` then
// empty.
bool rsi_lanes(const BarColumns& bars, int first, int last, const RsiParams& p, RsiSeries& out);

// Weighted RSI: Wilder's smoothing of the bar's change column (not the
// close-to-close difference), both averages starting from `start` before
// bar first, and the index formed as 100 - 100 / (1 + U / D).
struct WrsiParams {
    int n = 6;
    float start = 0.5f;  // U and D before bar first
    float seed = 50;     // the value kept while U and D are both 0
    // Each bar's change taken as its close minus the previous bar's close
    // (the strategy language's rule); reads one bar before `first`.
    bool by_close = false;
};

// Bars read before `first`: none (each bar's own change), 1 by_close.
int wrsi_lookback(const WrsiParams& p);

// Weighted RSI of bars first..last: each bar's change g gives U = ((n - 1) U
// + max(g, 0)) / n and D = ((n - 1) D + max(-g, 0)) / n. A D of 0 gives 100
// (U above 0) or keeps the previous value (U also 0). `last` is lowered to
// the last bar; n below 1 or first past last gives an empty series.
RsiSeries wrsi(const BarColumns& bars, int first, int last, const WrsiParams& p);

}  // namespace ind
