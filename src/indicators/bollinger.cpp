#include "indicators/bollinger.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "indicators/fused_path.h"
#include "indicators/simd_lanes.h"
#include "indicators/single.h"
#include "indicators/window_grid.h"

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

// Whether the squared sums of a block can be taken in single precision with
// fused multiply-adds: on the block's grid (window_grid.h) every difference
// c - m of a close and a mean is a float, its square is exact in double
// precision, and every sum of the rule's chain (a float sum of squares plus
// one square, all whole multiples of 2^(2e-46)) is exact in double precision
// while below 2^(2e+7): the chain's sums stay below n D^2 (1 + 2^-24)^n for D
// the largest |c - m|, which the test keeps under 2^(2e+6). The rule's double
// sum rounded to float is then the exact sum rounded once, as the fused
// multiply-add rounds it.
[[gnu::always_inline]] inline bool squares_fit_floats(const float* w, int n, const float* mid) {
    WindowGrid g;
    if (n > (1 << 20) || !window_grid<kLanes>(w, n + kLanes - 1, mid, g)) return false;
    const double d = g.reach;
    return d < two_to(g.e + 1) && n * (d * d) <= two_to(2 * g.e + 6);
}

// `blocks` blocks of kLanes bars side by side: the window of the bar l of the
// first block starts at w + l, and its point goes to o[l]. The fused form
// (on processors with fused multiply-add) takes a block's squared sums in
// single precision where squares_fit_floats() holds.
template <bool Fused>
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
        // (The first add from 0 written out: the arrays are not cleared
        // first.)
        float sum[kLanes];
        for (int l = 0; l < kLanes; ++l) sum[l] = 0.0f + w[l];
        for (int k = 1; k < n; ++k) {
            // A float add rounds as the double add rounded to float.
            for (int l = 0; l < kLanes; ++l) sum[l] += w[k + l];
        }
        float mid[kLanes];
        if (n <= (1 << 24)) {
            // n is then a float, and a float quotient of floats rounded to
            // double and then to float is the quotient rounded once to float
            // (double precision has more than twice a float's digits and
            // two more): the single-precision division gives it, at half the
            // cost.
            const float nf = static_cast<float>(n);
            for (int l = 0; l < kLanes; ++l) mid[l] = sum[l] / nf;
        } else {
            for (int l = 0; l < kLanes; ++l) mid[l] = single_lanes(double(sum[l]) / n);
        }
        float width[kLanes];
        if (Fused && squares_fit_floats(w, n, mid)) {
            float sq[kLanes];
            for (int l = 0; l < kLanes; ++l) {
                const float dv = w[l] - mid[l];
                sq[l] = __builtin_fmaf(dv, dv, 0.0f);
            }
            for (int k = 1; k < n; ++k) {
                for (int l = 0; l < kLanes; ++l) {
                    const float dv = w[k + l] - mid[l];
                    sq[l] = __builtin_fmaf(dv, dv, sq[l]);
                }
            }
            // sq / n in double precision without a division: q0 = sq (1/n)
            // lies within two steps of the quotient, so sq - q0 n is a whole
            // multiple of q0's step below 4n of them, which the fused
            // multiply-add gives exactly; q0 plus that remainder times 1/n
            // then lies within 2^-52 of a step of the quotient. The quotient
            // of a float by n <= 2^20 is no double's midpoint and lies at
            // least 1/(4n) of a step from every one (sq and n times a
            // midpoint are whole multiples of a quarter step), so both round
            // to the same double. (An infinite sum of squares keeps q0,
            // the remainder being NaN.)
            const double dn = n, rn = 1.0 / dn;
            for (int l = 0; l < kLanes; ++l) {
                const double s = sq[l], q0 = s * rn;
                const double q = __builtin_fma(__builtin_fma(-q0, dn, s), rn, q0);
                width[l] = single_lanes(2 * std::sqrt(s <= FLT_MAX ? q : q0));
            }
        } else {
            for (int k = 0; k < n + kLanes - 1; ++k) d[k] = w[k];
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
            for (int l = 0; l < kLanes; ++l) width[l] = single_lanes(2 * std::sqrt(sq[l] / n));
        }
        for (int l = 0; l < kLanes; ++l) o[l] = {mid[l], width[l]};
    }
}

void blocks_plain(const float* w, int n, int blocks, BollingerPoint* o) { lane_blocks<false>(w, n, blocks, o); }
#if IND_HAS_WIDE_LANES
IND_TARGET_AVX2 void blocks_avx2(const float* w, int n, int blocks, BollingerPoint* o) {
    lane_blocks<false>(w, n, blocks, o);
}
IND_TARGET_AVX512 void blocks_avx512(const float* w, int n, int blocks, BollingerPoint* o) {
    lane_blocks<false>(w, n, blocks, o);
}
IND_TARGET_FUSED void blocks_fused_avx2(const float* w, int n, int blocks, BollingerPoint* o) {
    lane_blocks<true>(w, n, blocks, o);
}
IND_TARGET_FUSED_AVX512 void blocks_fused_avx512(const float* w, int n, int blocks, BollingerPoint* o) {
    lane_blocks<true>(w, n, blocks, o);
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
    const bool fused = fused_path();
    const Lanes lanes = kernel_lanes();
    // `blocks` blocks of windows from the one ending at bar j.
    const auto run = [&](int j, int blocks) {
        const float* w = c + (j - n + 1);
        BollingerPoint* o = out.data() + (j - first);
        switch (lanes) {
#if IND_HAS_WIDE_LANES
        case Lanes::avx512: fused ? blocks_fused_avx512(w, n, blocks, o) : blocks_avx512(w, n, blocks, o); break;
        case Lanes::avx2: fused ? blocks_fused_avx2(w, n, blocks, o) : blocks_avx2(w, n, blocks, o); break;
#endif
        default: blocks_plain(w, n, blocks, o); break;
        }
    };
    const int blocks = (last - j + 1) / kLanes;
    run(j, blocks);
    j += blocks * kLanes;
    // The rest in one more block that ends at the last bar, over windows
    // already worked out (the same values again), where there are enough.
    if (j <= last && blocks > 0) run(last - kLanes + 1, 1);
    else
        for (; j <= last; ++j) put(j, point(c, j - n + 1, j, n));
    return out;
}

}  // namespace ind
