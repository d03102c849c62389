#include "chart/shell/pane_layout.h"

#include <algorithm>
#include <limits>

#include "common/numbers.h"

namespace chart {

namespace {

std::int16_t cell(double v) {
    const double r = common::round_even(v);
    return static_cast<std::int16_t>(std::clamp(r, double(std::numeric_limits<std::int16_t>::min()),
                                                double(std::numeric_limits<std::int16_t>::max())));
}

}  // namespace

PaneTops pane_tops(const std::array<float, 5>& main_rate, int grid_area_h, int pan_area_h) {
    const int P = pan_area_h;
    std::array<int, 5> h{};
    h[0] = grid_area_h;
    for (int k = 1; k <= 4; ++k) h[k] = cell(main_rate[k] * static_cast<float>(grid_area_h));
    // Sub-pane j of n shares the rest below the main pane in equal parts.
    auto s = [&](int n, int j) { return cell(double(P - h[n] - 530) / n * j + (h[n] + 531)); };

    PaneTops t{};
    for (int n = 0; n <= 5; ++n) {
        for (int c = 1; c <= 7; ++c) t[n][c] = cell(P);
        t[n][1] = 331;
    }
    for (int n = 0; n <= 4; ++n) t[n][2] = cell(h[n] + 331);
    for (int n = 1; n <= 4; ++n) t[n][3] = cell(h[n] + 531);
    for (int n = 2; n <= 4; ++n) {
        for (int j = 1; j < n; ++j) t[n][3 + j] = s(n, j);
    }
    t[5][2] = 4951;
    t[5][7] = 5281;
    return t;
}

}  // namespace chart
