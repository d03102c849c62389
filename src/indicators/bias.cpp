#include "indicators/bias.h"

#include <algorithm>

#include "indicators/single.h"
#include "indicators/sma.h"

namespace ind {

int bias_lookback(const BiasParams& p) { return p.n - 1; }

BiasSeries bias(const BarColumns& bars, int first, int last, const BiasParams& p) {
    BiasSeries out;
    out.first = std::max(first, bias_lookback(p));
    if (p.n < 1) return out;
    // The sum starts as the closes of the first bar's window, in order.
    const std::vector<float> ma = sma(bars.close, out.first, last, {.n = p.n, .lowest = out.first - p.n + 1});
    out.bias.resize(ma.size());
    for (std::size_t i = 0; i < ma.size(); ++i) {
        const double c = bars.close[static_cast<std::size_t>(out.first) + i];
        out.bias[i] = ma[i] == 0 ? 0.0f : single((c - ma[i]) / ma[i] * 100);
    }
    return out;
}

}  // namespace ind
