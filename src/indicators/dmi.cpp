#include "indicators/dmi.h"

#include <algorithm>
#include <cmath>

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
    float adx = p.adx_seed.value_or(0);
    for (int b = out.first; b <= last; ++b) {
        if (b > out.first) {
            const DirectionalMove m = directional_move(bars, b);
            sp = single(((n - 1) * double(sp) + m.plus) / n);
            sm = single(((n - 1) * double(sm) + m.minus) / n);
            st = single(((n - 1) * double(st) + m.tr) / n);
        }
        const auto r = static_cast<std::size_t>(b - out.first);
        const float pdi = st == 0 ? 0.0f : single(double(sp) / st * 100);
        const float mdi = st == 0 ? 0.0f : single(double(sm) / st * 100);
        const double sum = double(pdi) + mdi;
        const float dx = sum == 0 ? 0.0f : single(std::fabs(double(pdi) - mdi) / sum * 100);
        adx = b == out.first && !p.adx_seed ? dx : single(((n - 1) * double(adx) + dx) / n);
        out.plus_di[r] = pdi;
        out.minus_di[r] = mdi;
        out.adx[r] = adx;
        out.dx[r] = dx;
    }
    return out;
}

}  // namespace ind
