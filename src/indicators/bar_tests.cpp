#include "indicators/bar_tests.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "indicators/single.h"

namespace ind {

namespace {

// a / b rounded to single precision; a zero divisor is a failure.
float checked_ratio(double a, double b) {
    if (b == 0) throw std::domain_error("division by zero");
    return single(a / b);
}

}  // namespace

std::string test_turn_bar(const ChartBarsView& s, int p, int end_bar) {
    float hi = 0, lo = 99999;
    for (int k = p - 7; k <= p; ++k) {
        hi = std::max(hi, s.high.at(k));
        lo = std::min(lo, s.low.at(k));
    }
    const float c = s.close.at(p);
    const bool at_end = p >= end_bar;
    const bool top = s.high.at(p) >= single(0.98 * hi) &&
                     (at_end || s.close.at(p + 1) < c || (p < end_bar - 1 && s.close.at(p + 2) < c));
    const bool bottom = s.low.at(p) <= single(1.02 * lo) &&
                        (at_end || s.close.at(p + 1) > c || (p < end_bar - 1 && s.close.at(p + 2) > c));
    if (top && bottom) return "2";
    if (top) return "T";
    if (bottom) return "B";
    return "";
}

int test_put_signal(const ChartBarsView& s, SeriesColumn mark, int b, int period_mode) {
    if (period_mode != 1 || b < 29) return 0;
    try {
        const double v = s.volume.at(b);
        const double a = std::fabs(mark.at(b));
        if (v < 2000 || a < 200) return 0;
        if (checked_ratio(a, v) < 0.05f) return 0;
        double sum15 = 0;
        for (int k = b - 14; k <= b; ++k) sum15 += s.volume.at(k);
        if (v < single(1.25 * sum15 / 15)) return 0;

        double v_max = 0, v_min = 9999999;
        for (int k = std::max(b - 39, 1); k <= b; ++k) {
            const double x = s.volume.at(k);
            if (x > v_max) v_max = whole_even(x);
            if (x < v_min) v_min = whole_even(x);
        }
        double z_max = 0, z_min = 9999999;
        for (int k = b - 21; k <= b; ++k) {
            const double z = whole_even(std::fabs(mark.at(k)) - 1);
            z_max = std::max(z_max, z);
            z_min = std::min(z_min, z);
        }
        if (v_max == v_min || z_max == z_min) return 0;

        const double z = a - 1;
        const float zv = checked_ratio(z, v);
        const float vp = checked_ratio(v - v_min, v_max - v_min);
        const float zp = checked_ratio(z - z_min, z_max - z_min);
        const bool hit = zv >= 0.2f || (zp >= 0.9f && zv >= 0.1f) || (vp >= 0.8f && zp >= 0.5f);
        return hit ? -1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

float extreme_turn_depth_tier(float close) {
    if (close < 15) return 0.10f;
    if (close < 25) return 0.09f;
    if (close < 35) return 0.08f;
    if (close < 45) return 0.07f;
    if (close < 55) return 0.065f;
    if (close < 75) return 0.06f;
    return 0.055f;
}

int test_extreme_turn(const ChartBarsView& s, int bar) {
    if (bar < 10) return 0;
    float hi = 0, lo = 99999;
    for (int k = bar - 8; k <= bar; ++k) {
        hi = std::max(hi, s.high.at(k));
        lo = std::min(lo, s.low.at(k));
    }
    const float bottom_line = single(lo + 0.05 * (double(hi) - lo));
    const float top_line = single(lo + 0.95 * (double(hi) - lo));
    const float tier = extreme_turn_depth_tier(s.close.at(bar));
    const double divisor = s.low.at(bar);

    // The turn bar's own move: rebound off the low, or fall from the high.
    auto sharp = [&](int t, double move) {
        const float need = s.close.at(t) <= 40 ? 0.0185f : 0.015f;
        return checked_ratio(move, s.close.at(t - 1)) >= need;
    };
    auto bottom = [&](int t) {
        double depth = 0;
        for (int k = t - 8; k <= t - 1; ++k) depth = std::max(depth, double(s.high.at(k)) - s.low.at(t));
        return sharp(t, double(s.close.at(t)) - s.low.at(t)) && checked_ratio(depth, divisor) >= tier ? 1 : 0;
    };
    auto top = [&](int t) {
        double height = 0;
        for (int k = t - 8; k <= t - 1; ++k) height = std::max(height, double(s.high.at(t)) - s.low.at(k));
        return sharp(t, double(s.high.at(t)) - s.close.at(t)) && checked_ratio(height, divisor) >= tier ? -1 : 0;
    };

    if (s.low.at(bar) <= bottom_line) return bottom(bar);
    if (s.low.at(bar - 1) <= bottom_line && s.close.at(bar) >= s.close.at(bar - 1)) return bottom(bar - 1);
    if (s.high.at(bar) >= top_line) return top(bar);
    if (s.high.at(bar - 1) >= top_line && s.close.at(bar) <= s.close.at(bar - 1)) return top(bar - 1);
    return 0;
}

}  // namespace ind
