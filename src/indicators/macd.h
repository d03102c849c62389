#pragma once
// MACD of the close, oldest bar first: DIF = EMA(fast) - EMA(slow), the
// signal line MACD = EMA(signal) of DIF, and the histogram DIF - MACD. Each
// exponential average steps E = ((n - 1) E + 2 C) / (n + 1) and is seeded
// with the simple mean of the n values ending at its first bar, so the
// series depends on where it starts. Values are single precision, rounded
// through float at every store.

#include <vector>

#include "indicators/bars.h"

namespace ind {

struct MacdParams {
    int signal = 9;
    int fast = 12;
    int slow = 26;
};

struct MacdSeries {
    int first = 0;            // bar of element 0
    std::vector<float> dif;   // [i] is bar first + i
    std::vector<float> macd;  // same length; defined from index signal - 1 on, 0 before
    int signal_from = 0;      // first index of macd that holds a value (dif.size() when none)

    int size() const { return static_cast<int>(dif.size()); }
    bool has_macd(int i) const { return i >= signal_from && i < size(); }
};

// Bars read before `first`: max(fast, slow) - 1.
int macd_lookback(const MacdParams& p);

// DIF of bars first..last, both averages seeded at bar first with the mean
// close of the fast (slow) bars ending there; the signal line seeded at
// index signal - 1 with the mean of the first `signal` DIF values. `first`
// is raised to the lookback, `last` lowered to the last bar; a period below 1
// or first past last gives an empty series. Fewer than `signal` DIF values
// give no signal line.
MacdSeries macd(const BarColumns& bars, int first, int last, const MacdParams& p);

}  // namespace ind
