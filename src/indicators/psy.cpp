#include "indicators/psy.h"

#include <algorithm>

#include "indicators/single.h"

namespace ind {

int psy_lookback(const PsyParams& p) { return p.n - 1; }

PsySeries psy(const BarColumns& bars, int first, int last, const PsyParams& p) {
    PsySeries out;
    const int n = p.n;
    out.first = std::max(first, psy_lookback(p));
    last = std::min(last, bars.size() - 1);
    if (n < 1 || out.first > last) return out;
    const auto rising = [&](int i) { return bars.change[static_cast<std::size_t>(i)] > 0 ? 1 : 0; };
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
