#pragma once
// Moving-average oscillator: three lines, each a shorter simple average of
// the close minus a longer one (periods p1 - p2, p3 - p4, p5 - p6). The
// averages are the running-sum means of sma.h; each difference is stored in
// single precision.

#include <array>
#include <vector>

#include "indicators/bars.h"

namespace ind {

struct MaoParams {
    std::array<int, 6> period{5, 10, 10, 20, 20, 30};
};

struct MaoSeries {
    int first = 0;                           // bar of element 0
    std::array<std::vector<float>, 3> line;  // line k: MA(p[2k]) - MA(p[2k + 1])

    int size() const { return static_cast<int>(line[0].size()); }
};

// Bars read before `first`: the longest period less one.
int mao_lookback(const MaoParams& p);

// The lines over bars first..last; `first` is raised to the lookback and
// `last` lowered to the last bar. A period below 1 or first past last gives
// an empty series.
MaoSeries mao(const BarColumns& bars, int first, int last, const MaoParams& p);

}  // namespace ind
