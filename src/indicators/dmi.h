#pragma once
// Directional movement: +DI, -DI, ADX and DX in percent, oldest bar first.
// Each bar from `first` gives +DM, -DM and TR against the bar before it; the
// three are smoothed by Wilder's rule S = ((n - 1) S + x) / n from a seed
// row, and +DI = S(+DM) / S(TR) 100, -DI = S(-DM) / S(TR) 100, DX = |+DI -
// -DI| / (+DI + -DI) 100, ADX = ((n - 1) ADX + DX) / n. Values are single
// precision, rounded through float at every store.

#include <optional>
#include <vector>

#include "indicators/bars.h"

namespace ind {

struct DmiParams {
    int n = 10;
    // ADX before the seed row, smoothed with its DX like every later row;
    // none starts ADX at the seed row's DX.
    std::optional<float> adx_seed = {};
    // Bars summed into the seed row (divided by n); -1: n - 1.
    int seed_bars = -1;
};

struct DmiSeries {
    int first = 0;  // bar of element 0 (the seed row)
    std::vector<float> plus_di, minus_di, adx, dx;

    int size() const { return static_cast<int>(plus_di.size()); }
};

// +DM, -DM and TR of bar b against bar b - 1: up = high - previous high and
// down = previous low - low, each 0 when negative; +DM = up unless up <
// down, -DM = down unless down < +DM; TR = high - low, or the distance of
// the high or the low from the previous close when larger.
struct DirectionalMove {
    float plus = 0, minus = 0, tr = 0;
};
DirectionalMove directional_move(const BarColumns& bars, int b);

// Bars read before `first`: 1 (the bar before it).
int dmi_lookback(const DmiParams& p);

// The series from the bars first..last. The seed row (element 0, bar first +
// seed_bars - 1) holds the three sums of the bars first..first + seed_bars -
// 1 divided by n;
// each later bar smooths them. A smoothed TR of 0 gives +DI and -DI of 0,
// and +DI + -DI of 0 a DX of 0. ADX starts from the first row's DX, or
// from p.adx_seed smoothed with it. `first` is raised to the lookback, `last` lowered to the last bar; n below 1 or
// too few bars for the seed row gives an empty series.
DmiSeries dmi(const BarColumns& bars, int first, int last, const DmiParams& p);

}  // namespace ind
