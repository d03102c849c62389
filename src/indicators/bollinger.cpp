#include "indicators/bollinger.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "indicators/single.h"

namespace ind {

namespace {

// Bars worked side by side: each bar's sums still add its closes oldest first
// and round at every add, exactly as one bar alone, but the adds of
// neighbouring bars no longer wait on one another (32 of them: enough chains
// of the squared sum, which converts twice at every add, to keep the
// processor busy).
constexpr int kLanes = 32;

BollingerPoint point(const float* c, int from, int j, int n) {
    float sum = 0;
    for (int k = from; k <= j; ++k) sum = single(double(sum) + c[k]);
    const float mid = single(double(sum) / n);
    float sq = 0;
    for (int k = from; k <= j; ++k) sq = single(sq + (double(c[k]) - mid) * (double(c[k]) - mid));
    return {mid, single(2 * std::sqrt(double(sq) / n))};
}

}  // namespace

std::vector<BollingerPoint> bollinger_fixed_divisor(std::span<const float> close, int first, int last, int n) {
    first = std::max(first, 1);
    last = std::min(last, static_cast<int>(close.size()) - 1);
    std::vector<BollingerPoint> out;
    if (n < 1 || first > last) return out;
    out.resize(static_cast<std::size_t>(last - first + 1));
    const float* c = close.data();
    const auto put = [&](int j, BollingerPoint p) { out[static_cast<std::size_t>(j - first)] = p; };
    int j = first;
    // Windows cut at bar 1.
    for (; j <= last && j - n + 1 < 1; ++j) put(j, point(c, 1, j, n));
    // The closes the lanes read, converted to double precision once a block.
    std::vector<double> wd(static_cast<std::size_t>(n + kLanes - 1));
    for (; j + kLanes - 1 <= last; j += kLanes) {
        const float* w = c + (j - n + 1);  // the window of lane l starts at w + l
        for (int k = 0; k < n + kLanes - 1; ++k) wd[k] = w[k];
        float sum[kLanes] = {};
        for (int k = 0; k < n; ++k) {
            // A float add rounds as the double add rounded to float.
            for (int l = 0; l < kLanes; ++l) sum[l] += w[k + l];
        }
        float mid[kLanes];
        for (int l = 0; l < kLanes; ++l) mid[l] = single_lanes(double(sum[l]) / n);
        float sq[kLanes] = {};
        for (int k = 0; k < n; ++k) {
            for (int l = 0; l < kLanes; ++l) {
                const double d = wd[k + l] - mid[l];
                sq[l] = single_lanes(sq[l] + d * d);
            }
        }
        float width[kLanes];
        for (int l = 0; l < kLanes; ++l) width[l] = single_lanes(2 * std::sqrt(double(sq[l]) / n));
        BollingerPoint* o = out.data() + (j - first);
        for (int l = 0; l < kLanes; ++l) o[l] = {mid[l], width[l]};
    }
    for (; j <= last; ++j) put(j, point(c, j - n + 1, j, n));
    return out;
}

}  // namespace ind
