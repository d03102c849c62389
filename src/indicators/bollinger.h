#pragma once
// The chart's Bollinger channel: the mean of the closes of the n bars ending
// at each bar and twice their standard deviation, both with the divisor n
// also near the start of the series, where the window is cut at bar 1 (so
// the mean there lies below the closes). Single precision at every store.

#include <span>
#include <vector>

namespace ind {

struct BollingerPoint {
    float mid = 0;    // mean close
    float width = 0;  // 2 standard deviations
};

// Points of bars first..last ([i] is bar first + i). `close` holds bar k at
// index k; index 0 holds no bar and is never read. n below 1 or first past
// last gives an empty series; first below 1 is raised to 1.
std::vector<BollingerPoint> bollinger_fixed_divisor(std::span<const float> close, int first, int last, int n);

}  // namespace ind
