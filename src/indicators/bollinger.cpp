#include "indicators/bollinger.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "indicators/simd_lanes.h"
#include "indicators/single.h"

namespace ind {

namespace {

// Bars worked side by side: each bar's sums still add its closes oldest first
// and round at every add, exactly as one bar alone, but the adds of
// neighbouring bars no longer wait on one another (32 of them: enough chains
// of the squared sum, which converts twice at every add, to keep the
// processor busy).
constexpr int kLanes = 64;

// Windows up to this many bars convert their closes on the stack.
constexpr int kMaxWindow = 256;

BollingerPoint point(const float* c, int from, int j, int n) {
    float sum = 0;
    for (int k = from; k <= j; ++k) sum = single(double(sum) + c[k]);
    const float mid = single(double(sum) / n);
    float sq = 0;
    for (int k = from; k <= j; ++k) sq = single(sq + (double(c[k]) - mid) * (double(c[k]) - mid));
    return {mid, single(2 * std::sqrt(double(sq) / n))};
}

// `blocks` blocks of kLanes bars side by side: the window of the bar l of the
// first block starts at w + l, and its point goes to o[l].
[[gnu::always_inline]] inline void lane_blocks(const float* w, int n, int blocks, BollingerPoint* o) {
    // The closes the lanes read, converted to double precision once a block.
    double wd[kMaxWindow + kLanes - 1];
    std::vector<double> wide;
    double* d = wd;
    if (n > kMaxWindow) {
        wide.resize(static_cast<std::size_t>(n + kLanes - 1));
        d = wide.data();
    }
    for (int b = 0; b < blocks; ++b, w += kLanes, o += kLanes) {
        for (int k = 0; k < n + kLanes - 1; ++k) d[k] = w[k];
        float sum[kLanes] = {};
        for (int k = 0; k < n; ++k) {
            // A float add rounds as the double add rounded to float.
            for (int l = 0; l < kLanes; ++l) sum[l] += w[k + l];
        }
        float mid[kLanes];
        for (int l = 0; l < kLanes; ++l) mid[l] = single_lanes(double(sum[l]) / n);
        // The squared sums as floats held in double precision (no lanes
        // shuffled between the two widths).
        double md[kLanes], sq[kLanes] = {};
        for (int l = 0; l < kLanes; ++l) md[l] = mid[l];
        for (int k = 0; k < n; ++k) {
            for (int l = 0; l < kLanes; ++l) {
                const double dv = d[k + l] - md[l];
                sq[l] = single_lanes(sq[l] + dv * dv);
            }
        }
        float width[kLanes];
        for (int l = 0; l < kLanes; ++l) width[l] = single_lanes(2 * std::sqrt(sq[l] / n));
        for (int l = 0; l < kLanes; ++l) o[l] = {mid[l], width[l]};
    }
}

void blocks_plain(const float* w, int n, int blocks, BollingerPoint* o) { lane_blocks(w, n, blocks, o); }
#if IND_HAS_WIDE_LANES
IND_TARGET_AVX2 void blocks_avx2(const float* w, int n, int blocks, BollingerPoint* o) { lane_blocks(w, n, blocks, o); }
IND_TARGET_AVX512 void blocks_avx512(const float* w, int n, int blocks, BollingerPoint* o) {
    lane_blocks(w, n, blocks, o);
}
#endif

}  // namespace

std::vector<BollingerPoint> bollinger_fixed_divisor(std::span<const float> close, int first, int last, int n) {
    first = std::max(first, 1);
    last = std::min(last, static_cast<int>(close.size()) - 1);
    std::vector<BollingerPoint> out;
    if (n < 1 || first > last) return out;
    out.resize(static_cast<std::size_t>(last - first + 1));
    const float* c = close.data();
    const auto put = [&](int j, BollingerPoint p) { out[static_cast<std::size_t>(j - first)] = p; };
    int j = first;
    // Windows cut at bar 1.
    for (; j <= last && j - n + 1 < 1; ++j) put(j, point(c, 1, j, n));
    BollingerPoint* o = out.data() + (j - first);
    const int blocks = (last - j + 1) / kLanes;
    switch (kernel_lanes()) {
#if IND_HAS_WIDE_LANES
    case Lanes::avx512: blocks_avx512(c + (j - n + 1), n, blocks, o); break;
    case Lanes::avx2: blocks_avx2(c + (j - n + 1), n, blocks, o); break;
#endif
    default: blocks_plain(c + (j - n + 1), n, blocks, o); break;
    }
    j += blocks * kLanes;
    for (; j <= last; ++j) put(j, point(c, j - n + 1, j, n));
    return out;
}

}  // namespace ind
