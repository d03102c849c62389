#include "strategy/platform/profit_chart.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"

namespace strategy::platform {

const std::array<double, 35>& axis_steps() {
    static const std::array<double, 35> steps = {
        1,        2,        5,        10,       20,        25,        50,        100,      200,
        250,      500,      1000,     2000,     2500,      5000,      10000,     20000,    25000,
        50000,    100000,   200000,   250000,   500000,    1000000,   2000000,   2500000,  5000000,
        10000000, 20000000, 25000000, 50000000, 100000000, 200000000, 250000000, 500000000};
    return steps;
}

double nearest_axis_step(double target, bool single) {
    const auto& steps = axis_steps();
    const auto as = [single](double v) { return single ? static_cast<double>(static_cast<float>(v)) : v; };
    const double t = as(target);
    std::size_t k = 0;
    while (k < steps.size() && as(steps[k]) < t) ++k;
    if (k == steps.size()) return steps.back();
    if (k == 0) return steps[0];
    return t - as(steps[k - 1]) < as(steps[k]) - t ? steps[k - 1] : steps[k];
}

ProfitCurve profit_curve(const std::vector<Trade>& trades) {
    ProfitCurve c;
    double sum = 0;
    for (const Trade& t : trades) {
        sum += static_cast<double>(t.profit());
        const bool first = c.points.empty();
        const bool high = first || sum > c.highest;
        c.points.push_back(sum);
        c.new_high.push_back(high);
        if (high) c.highest = sum;
        if (first || sum < c.lowest) c.lowest = sum;
    }
    return c;
}

ProfitScale profit_scale(const ProfitCurve& curve) {
    ProfitScale s;
    double highest = curve.highest, lowest = curve.lowest;
    if (highest == lowest) {
        // A flat curve: half its size (at least 1) above and below it.
        const double around = std::max(std::abs(highest) / 2, 1.0);
        highest += around;
        lowest -= around;
    }
    const double r = highest - lowest;
    s.top = highest + r * 0.1;
    s.bottom = lowest - r * 0.1;
    s.vstep = nearest_axis_step(r / 9);
    const double count = static_cast<double>(curve.points.size());
    s.hstep = nearest_axis_step(count / 10, true);
    s.k = static_cast<int>(common::round_even(count * 1.05));
    s.yscale = (plot::bottom - plot::top) / (s.top - s.bottom);
    s.xscale = static_cast<float>((plot::right - plot::left) / s.k);
    return s;
}

}  // namespace strategy::platform
