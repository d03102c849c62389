#include "indicators/psy.h"

#include <algorithm>

#include "indicators/single.h"

namespace ind {

int psy_lookback(const PsyParams& p) { return p.by_close ? p.n : p.n - 1; }

PsySeries psy(const BarColumns& bars, int first, int last, const PsyParams& p) {
    PsySeries out;
    const int n = p.n;
    out.first = std::max(first, psy_lookback(p));
    last = std::min(last, bars.size() - 1);
    if (n < 1 || out.first > last) return out;
    const auto rising = [&](int i) {
        const auto at = [](std::span<const float> c, int j) { return c[static_cast<std::size_t>(j)]; };
        const float up = p.by_close ? single(double(at(bars.close, i)) - at(bars.close, i - 1)) : at(bars.change, i);
        return up > 0 ? 1 : 0;
    };
    int count = 0;
    for (int i = out.first - n + 1; i < out.first; ++i) count += rising(i);
    out.psy.resize(static_cast<std::size_t>(last - out.first + 1));
    for (int b = out.first; b <= last; ++b) {
        count += rising(b);
        if (b - n >= out.first - n + 1) count -= rising(b - n);
        out.psy[static_cast<std::size_t>(b - out.first)] = single(double(count) / n * 100);
    }
    return out;
}

}  // namespace ind
