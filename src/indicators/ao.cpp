#include "indicators/ao.h"

#include <algorithm>

#include "indicators/single.h"

namespace ind {

int ao_lowest(const AoParams& p) { return std::max(p.p1, p.p2) + 1; }

AoSeries ao(const BarColumns& bars, int first, int last, const AoParams& p) {
    AoSeries out;
    out.first = std::max(first, ao_lowest(p));
    last = std::min(last, bars.size() - 1);
    if (p.p1 < 1 || p.p2 < 1 || out.first > last) return out;
    const auto half = [&](int b) {
        const auto i = static_cast<std::size_t>(b);
        return single((double(bars.high[i]) - bars.low[i]) / 2);
    };
    const int s = out.first;
    double s1 = 0, s2 = 0;
    for (int b = s - p.p1; b < s; ++b) s1 += half(b);
    for (int b = s - p.p2; b < s; ++b) s2 += half(b);
    out.before = single(s1 / p.p1 - s2 / p.p2);
    out.ao.reserve(static_cast<std::size_t>(last - s + 1));
    for (int b = s; b <= last; ++b) {
        const float h = half(b);
        s1 += h - half(b - p.p1);
        s2 += h - half(b - p.p2);
        out.ao.push_back(single(s1 / p.p1 - s2 / p.p2));
    }
    return out;
}

}  // namespace ind
