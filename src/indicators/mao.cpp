#include "indicators/mao.h"

#include <algorithm>

#include "indicators/single.h"
#include "indicators/sma.h"

namespace ind {

int mao_lookback(const MaoParams& p) { return *std::max_element(p.period.begin(), p.period.end()) - 1; }

MaoSeries mao(const BarColumns& bars, int first, int last, const MaoParams& p) {
    MaoSeries out;
    out.first = std::max(first, mao_lookback(p));
    last = std::min(last, bars.size() - 1);
    if (*std::min_element(p.period.begin(), p.period.end()) < 1 || out.first > last) return out;
    for (std::size_t k = 0; k < 3; ++k) {
        const auto mean = [&](int n) { return sma(bars.close, out.first, last, SmaParams{.n = n}); };
        const std::vector<float> fast = mean(p.period[2 * k]), slow = mean(p.period[2 * k + 1]);
        std::vector<float>& line = out.line[k];
        line.resize(fast.size());
        for (std::size_t i = 0; i < line.size(); ++i) line[i] = single(double(fast[i]) - slow[i]);
    }
    return out;
}

}  // namespace ind
