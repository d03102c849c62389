#include "indicators/macd.h"

#include <algorithm>
#include <cstdint>

#include "indicators/average_chain.h"
#include "indicators/fused_path.h"
#include "indicators/single.h"

namespace ind {

namespace {

// Mean of values lo..hi, summed in single precision.
float mean_single(std::span<const float> v, int lo, int hi) {
    float sum = 0;
    for (int i = lo; i <= hi; ++i) sum = single(double(sum) + v[static_cast<std::size_t>(i)]);
    return single(double(sum) / (hi - lo + 1));
}

// DIF of bars first + 1 .. last after the averages fast and slow of bar
// first, and the signal line from index sg - 1 on: each average in a chain
// of guesses with no division, checked on the way (AverageChain); the
// running values kept as doubles with their signs at hand.
template <bool kFused>
[[gnu::always_inline]] inline void macd_steps(const float* close, int first, int last, const MacdParams& p, float fast,
                                              float slow, MacdSeries& out) {
    const AverageChain fa(p.fast - 1, 2, p.fast + 1), sa(p.slow - 1, 2, p.slow + 1);
    double fv = fast, sv = slow;
    std::uint32_t fs = AverageChain::sign_bit(fast), ss = AverageChain::sign_bit(slow);
    float* dif = out.dif.data();
    for (int b = first + 1; b <= last; ++b) {
        const float c = close[b];
        const std::uint32_t cs = AverageChain::sign_bit(c);
        const float f = fa.carried_step<kFused>(fv, fs, c, cs, fa.part(c));
        const float s = sa.carried_step<kFused>(sv, ss, c, cs, sa.part(c));
        dif[b - first] = single_lanes(double(f) - s);
    }
    const int sg = p.signal;
    const auto count = static_cast<std::size_t>(out.size());
    if (count < static_cast<std::size_t>(sg)) return;
    float m = mean_single(out.dif, 0, sg - 1);
    out.macd[static_cast<std::size_t>(sg - 1)] = m;
    const AverageChain ga(sg - 1, 2, sg + 1);
    double mv = m;
    std::uint32_t ms = AverageChain::sign_bit(m);
    for (std::size_t r = static_cast<std::size_t>(sg); r < count; ++r) {
        const float x = out.dif[r];
        out.macd[r] = ga.carried_step<kFused>(mv, ms, x, AverageChain::sign_bit(x), ga.part(x));
    }
}

void macd_plain(const float* close, int first, int last, const MacdParams& p, float fast, float slow, MacdSeries& out) {
    macd_steps<false>(close, first, last, p, fast, slow, out);
}

IND_TARGET_FUSED void macd_fused(const float* close, int first, int last, const MacdParams& p, float fast, float slow,
                                 MacdSeries& out) {
    macd_steps<true>(close, first, last, p, fast, slow, out);
}

}  // namespace

int macd_lookback(const MacdParams& p) { return std::max(p.fast, p.slow) - 1; }

MacdSeries macd(const BarColumns& bars, int first, int last, const MacdParams& p) {
    MacdSeries out;
    out.first = std::max(first, macd_lookback(p));
    last = std::min(last, bars.size() - 1);
    const int f = p.fast, sl = p.slow, sg = p.signal;
    if (f < 1 || sl < 1 || sg < 1 || out.first > last) return out;
    const auto count = static_cast<std::size_t>(last - out.first + 1);
    out.dif.resize(count);
    out.macd.assign(count, 0.0f);

    const float fast = mean_single(bars.close, out.first - f + 1, out.first);
    const float slow = mean_single(bars.close, out.first - sl + 1, out.first);
    out.dif[0] = single(double(fast) - slow);
    out.signal_from = count < static_cast<std::size_t>(sg) ? static_cast<int>(count) : sg - 1;
    if (fused_path()) macd_fused(bars.close.data(), out.first, last, p, fast, slow, out);
    else macd_plain(bars.close.data(), out.first, last, p, fast, slow, out);
    return out;
}

}  // namespace ind
