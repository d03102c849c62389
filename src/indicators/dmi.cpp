#include "indicators/dmi.h"

#include <algorithm>
#include <cmath>
#include <bit>
#include <cstdint>

#include "indicators/average_chain.h"
#include "indicators/fused_path.h"
#include "indicators/single.h"

namespace ind {

DirectionalMove directional_move(const BarColumns& bars, int b) {
    const auto at = [](std::span<const float> c, int i) { return c[static_cast<std::size_t>(i)]; };
    const float high = at(bars.high, b), low = at(bars.low, b), prev_close = at(bars.close, b - 1);
    const float up = std::max(single(double(high) - at(bars.high, b - 1)), 0.0f);
    const float down = std::max(single(double(at(bars.low, b - 1)) - low), 0.0f);
    DirectionalMove m;
    m.plus = up < down ? 0.0f : up;
    m.minus = down < m.plus ? 0.0f : down;
    m.tr = single(double(high) - low);
    m.tr = std::max(m.tr, single(std::fabs(double(high) - prev_close)));
    m.tr = std::max(m.tr, single(std::fabs(double(low) - prev_close)));
    return m;
}

namespace {

// Bars of one block of the series.
constexpr int kBlock = 256;

// directional_move() of the bars b0 + k0 .. b0 + m - 1 into plus, minus and
// tr at k, many bars side by side.
void moves(const BarColumns& bars, int b0, int k0, int m, float* plus, float* minus, float* tr) {
    const float* hi = bars.high.data() + b0;
    const float* lo = bars.low.data() + b0;
    const float* cl = bars.close.data() + b0;
    for (int k = k0; k < m; ++k) {
        const float up0 = single_lanes(double(hi[k]) - hi[k - 1]);
        const float down0 = single_lanes(double(lo[k - 1]) - lo[k]);
        const float up = up0 < 0.0f ? 0.0f : up0;  // std::max(x, 0), -0 and NaN kept
        const float down = down0 < 0.0f ? 0.0f : down0;
        plus[k] = up < down ? 0.0f : up;
        minus[k] = down < plus[k] ? 0.0f : down;
        const float range = single_lanes(double(hi[k]) - lo[k]);
        const float to_high = single_lanes(std::fabs(double(hi[k]) - cl[k - 1]));
        const float to_low = single_lanes(std::fabs(double(lo[k]) - cl[k - 1]));
        const float t = range < to_high ? to_high : range;
        tr[k] = t < to_low ? to_low : t;
    }
}

// The rows of out (sized) from the seed row's sums.
template <bool kFused>
[[gnu::always_inline]] inline void dmi_rows(const BarColumns& bars, const DmiParams& p, float sp, float sm, float st,
                                            int last, DmiSeries& out) {
    const float adx = p.adx_seed.value_or(0);
    // Block by block: the bars' moves side by side; the three sums in a
    // chain of guesses, each checked on the way (a guess not sure is taken
    // by the rule), kept as doubles with their signs at hand; the indexes
    // side by side. ADX runs in a chain as the sums, a block behind them and
    // in the same loop, so that the two chains run side by side.
    const AverageChain step(p.n);
    using Sign = std::uint32_t;
    double spd = sp, smd = sm, std_ = st, adxd = adx;
    Sign sp_sign = AverageChain::sign_bit(sp), sm_sign = AverageChain::sign_bit(sm),
         st_sign = AverageChain::sign_bit(st), adx_sign = AverageChain::sign_bit(adx);
    float plus[kBlock], minus[kBlock], tr[kBlock], ps[kBlock + 1], ms[kBlock + 1], ts[kBlock + 1];
    double plus_part[kBlock], minus_part[kBlock], tr_part[kBlock], dx_part[kBlock];
    // ps[k + 1] and the others: the sums after bar b0 + k, ps[0] the sums
    // before the block.
    const auto sums_step = [&](int k) __attribute__((always_inline)) {
        ps[k + 1] = step.carried_step<kFused>(spd, sp_sign, plus[k], AverageChain::sign_bit(plus[k]), plus_part[k]);
        ms[k + 1] = step.carried_step<kFused>(smd, sm_sign, minus[k], AverageChain::sign_bit(minus[k]), minus_part[k]);
        ts[k + 1] = step.carried_step<kFused>(std_, st_sign, tr[k], AverageChain::sign_bit(tr[k]), tr_part[k]);
    };
    const float* dx = out.dx.data();
    float* ax = out.adx.data();
    std::size_t parts_r0 = 0;  // the row of dx_part[0]
    const auto adx_step = [&](std::size_t r) __attribute__((always_inline)) {
        ax[r] = step.carried_step<kFused>(adxd, adx_sign, dx[r], AverageChain::sign_bit(dx[r]), dx_part[r - parts_r0]);
    };
    // The same steps for a block whose moves (and the DX of the rows ADX
    // takes) all have their sign bits clear, every chain's value too at its
    // start: a value and a part of such numbers step to no negative and no
    // -0, so the signs of a value and of its x never differ and the steps
    // need not follow them (a NaN, whatever its sign, is no normal float's
    // size and goes to the rule as before). The signs' chain from step to
    // step is gone.
    const auto unsigned_step = [&](double& a, float x, double part) __attribute__((always_inline)) {
        Sign a_sign = 0;
        return step.carried_step<kFused>(a, a_sign, x, 0, part);
    };
    // The sign bits of dx_part's rows, or'ed.
    std::uint32_t dx_signs = 0;
    std::size_t behind = 0, behind_end = 0;  // the rows ADX has yet to take
    for (int b0 = out.first; b0 <= last; b0 += kBlock) {
        const int m = std::min(kBlock, last - b0 + 1);
        const int k0 = b0 == out.first ? 1 : 0;  // the seed row has its sums
        moves(bars, b0, k0, m, plus, minus, tr);
        std::uint32_t move_signs = 0;
        for (int k = k0; k < m; ++k) {
            plus_part[k] = step.part(plus[k]);
            minus_part[k] = step.part(minus[k]);
            tr_part[k] = step.part(tr[k]);
            move_signs |= std::bit_cast<std::uint32_t>(plus[k]) | std::bit_cast<std::uint32_t>(minus[k]) |
                          std::bit_cast<std::uint32_t>(tr[k]);
        }
        ps[k0] = sp;
        ms[k0] = sm;
        ts[k0] = st;
        int k = k0;
        if (((move_signs | dx_signs) >> 31 | sp_sign | sm_sign | st_sign | adx_sign) == 0) {
            for (; k < m && behind < behind_end; ++k, ++behind) {
                ps[k + 1] = unsigned_step(spd, plus[k], plus_part[k]);
                ms[k + 1] = unsigned_step(smd, minus[k], minus_part[k]);
                ts[k + 1] = unsigned_step(std_, tr[k], tr_part[k]);
                ax[behind] = unsigned_step(adxd, dx[behind], dx_part[behind - parts_r0]);
            }
            // Each chain's sign as the steps keep it: its value's.
            sp_sign = AverageChain::sign_bit(static_cast<float>(spd));
            sm_sign = AverageChain::sign_bit(static_cast<float>(smd));
            st_sign = AverageChain::sign_bit(static_cast<float>(std_));
            adx_sign = AverageChain::sign_bit(static_cast<float>(adxd));
        }
        for (; k < m && behind < behind_end; ++k, ++behind) {
            sums_step(k);
            adx_step(behind);
        }
        for (; k < m; ++k) sums_step(k);
        for (; behind < behind_end; ++behind) adx_step(behind);
        sp = ps[m];
        sm = ms[m];
        st = ts[m];
        const auto r0 = static_cast<std::size_t>(b0 - out.first);
        float* pdi = out.plus_di.data() + r0;
        float* mdi = out.minus_di.data() + r0;
        float* dxo = out.dx.data() + r0;
        float value[kBlock], sum[kBlock];
        const float* pj = ps + 1;  // the sums of row r0 + j at j
        const float* mj = ms + 1;
        const float* tj = ts + 1;
        for (int j = 0; j < m; ++j) value[j] = single_lanes(double(pj[j]) / tj[j] * 100);
        for (int j = 0; j < m; ++j) pdi[j] = tj[j] == 0 ? 0.0f : value[j];
        for (int j = 0; j < m; ++j) value[j] = single_lanes(double(mj[j]) / tj[j] * 100);
        for (int j = 0; j < m; ++j) mdi[j] = tj[j] == 0 ? 0.0f : value[j];
        for (int j = 0; j < m; ++j) {
            const double both = double(pdi[j]) + mdi[j];
            value[j] = single_lanes(std::fabs(double(pdi[j]) - mdi[j]) / both * 100);
            sum[j] = single_lanes(both);  // two floats add to 0 or to at least the least float
        }
        for (int j = 0; j < m; ++j) dxo[j] = sum[j] == 0 ? 0.0f : value[j];
        dx_signs = 0;
        for (int j = 0; j < m; ++j) {
            dx_part[j] = step.part(dxo[j]);
            dx_signs |= std::bit_cast<std::uint32_t>(dxo[j]);
        }
        parts_r0 = r0;
        if (r0 == 0 && !p.adx_seed) {
            adxd = ax[0] = dx[0];
            adx_sign = AverageChain::sign_bit(dx[0]);
            behind = 1;
        }
        behind_end = r0 + static_cast<std::size_t>(m);
    }
    for (; behind < behind_end; ++behind) adx_step(behind);
}

IND_TARGET_FUSED void dmi_rows_wide(const BarColumns& bars, const DmiParams& p, float sp, float sm, float st, int last,
                                    DmiSeries& out) {
    dmi_rows<true>(bars, p, sp, sm, st, last, out);
}

}  // namespace

int dmi_lookback(const DmiParams&) { return 1; }

DmiSeries dmi(const BarColumns& bars, int first, int last, const DmiParams& p) {
    DmiSeries out;
    const int n = p.n;
    first = std::max(first, dmi_lookback(p));
    last = std::min(last, bars.size() - 1);
    const int seed_bars = p.seed_bars < 0 ? n - 1 : p.seed_bars;
    out.first = first + seed_bars - 1;
    if (n < 1 || out.first < first - 1 || out.first > last) return out;
    // The seed: seed_bars bars summed, divided by n.
    float sp = 0, sm = 0, st = 0;
    for (int b = first; b <= out.first; ++b) {
        const DirectionalMove m = directional_move(bars, b);
        sp = single(double(sp) + m.plus);
        sm = single(double(sm) + m.minus);
        st = single(double(st) + m.tr);
    }
    sp = single(double(sp) / n);
    sm = single(double(sm) / n);
    st = single(double(st) / n);
    const auto rows = static_cast<std::size_t>(last - out.first + 1);
    out.plus_di.resize(rows);
    out.minus_di.resize(rows);
    out.adx.resize(rows);
    out.dx.resize(rows);
    if (fused_path()) dmi_rows_wide(bars, p, sp, sm, st, last, out);
    else dmi_rows<false>(bars, p, sp, sm, st, last, out);
    return out;
}

}  // namespace ind
