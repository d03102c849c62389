#include "indicators/bias.h"

#include <algorithm>

#include "indicators/single.h"
#include "indicators/sma.h"

namespace ind {

int bias_lookback(const BiasParams& p) { return p.n - 1; }

BiasSeries bias(const BarColumns& bars, int first, int last, const BiasParams& p) {
    BiasSeries out;
    out.first = std::max(first, bias_lookback(p));
    last = std::min(last, bars.size() - 1);
    if (p.n < 1 || out.first > last) return out;
    // The sum starts as the closes of the first bar's window, in order; the
    // averages are written in place and turned into distances.
    out.bias.resize(static_cast<std::size_t>(last - out.first + 1));
    float* b = out.bias.data();
    sma_into(bars.close, out.first, last, {.n = p.n, .lowest = out.first - p.n + 1}, b);
    const float* c = bars.close.data() + out.first;
    for (std::size_t i = 0; i < out.bias.size(); ++i) {
        const double ma = b[i];
        b[i] = ma == 0 ? 0.0f : single_lanes((c[i] - ma) / ma * 100);
    }
    return out;
}

}  // namespace ind
