#include "indicators/bias.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "indicators/simd_lanes.h"
#include "indicators/single.h"
#include "indicators/sma.h"

namespace ind {

namespace {

// The averages ma[0 .. count - 1] of the closes c[0 ..] turned into
// distances in place, many bars side by side: each bar's quotient is taken
// whatever its average, and an average of 0 clears its bits (+0), so that
// no bar's division waits on a test.
[[gnu::always_inline]] inline void distances(const float* __restrict c, float* __restrict ma, int count) {
    for (int i = 0; i < count; ++i) {
        const double m = ma[i];
        const float d = single_lanes((c[i] - m) / m * 100);
        const std::uint32_t keep = m == 0 ? 0u : ~0u;
        ma[i] = std::bit_cast<float>(std::bit_cast<std::uint32_t>(d) & keep);
    }
}

void distances_plain(const float* c, float* ma, int count) { distances(c, ma, count); }
#if IND_HAS_WIDE_LANES
IND_TARGET_AVX2 void distances_avx2(const float* c, float* ma, int count) { distances(c, ma, count); }
IND_TARGET_AVX512 void distances_avx512(const float* c, float* ma, int count) { distances(c, ma, count); }
#endif

}  // namespace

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
    switch (kernel_lanes()) {
#if IND_HAS_WIDE_LANES
    case Lanes::avx512: distances_avx512(c, b, out.size()); break;
    case Lanes::avx2: distances_avx2(c, b, out.size()); break;
#endif
    default: distances_plain(c, b, out.size()); break;
    }
    return out;
}

}  // namespace ind
