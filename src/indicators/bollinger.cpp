#include "indicators/bollinger.h"

#include <algorithm>
#include <cmath>

#include "indicators/single.h"

namespace ind {

std::vector<BollingerPoint> bollinger_fixed_divisor(std::span<const float> close, int first, int last, int n) {
    first = std::max(first, 1);
    last = std::min(last, static_cast<int>(close.size()) - 1);
    std::vector<BollingerPoint> out;
    if (n < 1 || first > last) return out;
    out.reserve(static_cast<std::size_t>(last - first + 1));
    const auto c = [&](int k) { return close[static_cast<std::size_t>(k)]; };
    for (int j = first; j <= last; ++j) {
        const int from = std::max(j - n + 1, 1);
        float sum = 0;
        for (int k = from; k <= j; ++k) sum = single(double(sum) + c(k));
        const float mid = single(double(sum) / n);
        float sq = 0;
        for (int k = from; k <= j; ++k) sq = single(sq + (double(c(k)) - mid) * (double(c(k)) - mid));
        out.push_back({mid, single(2 * std::sqrt(double(sq) / n))});
    }
    return out;
}

}  // namespace ind
