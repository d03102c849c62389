#include "indicators/mtm.h"

#include <algorithm>

#include "indicators/single.h"
#include "indicators/sma.h"

namespace ind {

int mtm_lookback(const MtmParams& p) { return p.n; }

MtmSeries mtm(const BarColumns& bars, int first, int last, const MtmParams& p) {
    MtmSeries out;
    out.first = std::max(first, mtm_lookback(p));
    last = std::min(last, bars.size() - 1);
    if (p.n < 1 || p.m < 1 || out.first > last) return out;
    const auto c = [&](int i) { return bars.close[static_cast<std::size_t>(i)]; };
    out.mtm.resize(static_cast<std::size_t>(last - out.first + 1));
    for (int b = out.first; b <= last; ++b)
        out.mtm[static_cast<std::size_t>(b - out.first)] = single(double(c(b)) - c(b - p.n));
    out.ma = sma(out.mtm, 0, out.size() - 1, {.n = p.m});
    return out;
}

}  // namespace ind
