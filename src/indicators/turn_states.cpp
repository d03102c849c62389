#include "indicators/turn_states.h"

#include <algorithm>

#include "indicators/chart_math.h"
#include "indicators/kd.h"
#include "indicators/single.h"
#include "indicators/sma.h"

namespace ind {

namespace {

constexpr float kSlopeStart = 50;

// One bar as the rules read it.
struct BarView {
    const BarColumns& b;
    int i;

    float at(std::span<const float> col, int k) const { return col[static_cast<std::size_t>(i - k)]; }
    float o() const { return at(b.open, 0); }
    float c(int k = 0) const { return at(b.close, k); }
    float hi(int k = 0) const { return at(b.high, k); }
    float lo(int k = 0) const { return at(b.low, k); }
    float chg() const { return at(b.change, 0); }
    float v() const { return at(b.volume, 0); }
    // A20 / divisor: the 20-bar mean volume (the chart's fixed divisor).
    float thin_volume(double divisor) const {
        return single(mean_fixed_divisor(SeriesColumn(b.volume), 20, i) / divisor);
    }
};

float ratio(double num, float den) { return den == 0 ? 0.0f : single(num / den); }
constexpr float f(double x) { return static_cast<float>(x); }
bool within(float x, float limit) { return -limit < x && x < limit; }

TurnAnswer short_rule(const BarView& bar, float p, float dj) {
    const float c = bar.c(), c1 = bar.c(1), c2 = bar.c(2), chg = bar.chg();
    const float q = ratio(chg, c), q1 = ratio(chg, c1);
    const float thin = bar.thin_volume(1.8);
    const bool rise = ((p == 1 && q >= f(-0.02) && (chg >= 0 || c >= c2)) || (p == 1 && dj > -14 && bar.v() <= thin) ||
                       (p == 1 && within(dj, f(2.8))) || q >= f(0.01) || dj >= f(2.8)) &&
                      !(c < c2 && q < f(-0.015));
    if (rise) {
        const bool stays_bear =
            p == -1 && bar.hi() < bar.hi(1) && ratio(double(c) - bar.lo(), c1) < f(0.03) && q1 <= f(0.04);
        return stays_bear ? TurnAnswer::bear : TurnAnswer::bull;
    }
    // The fall side takes the same thin-volume divisor as the rise side.
    const bool fall = (p == -1 && q <= f(0.02) && (chg <= 0 || c <= c2)) || (p == -1 && within(dj, f(2.8))) ||
                      (p == -1 && bar.v() <= thin) || q <= f(-0.01) || dj <= f(-2.8);
    if (fall) {
        const bool stays_bull =
            p == 1 && bar.lo() > bar.lo(1) && ratio(double(bar.hi()) - c, c1) < f(0.03) && q1 >= f(-0.04);
        return stays_bull ? TurnAnswer::bull : TurnAnswer::bear;
    }
    return TurnAnswer::hold;
}

TurnAnswer medium_rule(const BarView& bar, float p, float m, float mp) {
    const float c = bar.c(), c2 = bar.c(2), chg = bar.chg();
    const float q = ratio(chg, c), q1 = ratio(chg, bar.c(1));
    const bool weak = ((p != 1 || (c < c2 && chg < 0) || q < f(-0.015)) && m <= mp) ||
                      (p == -1 && q <= f(0.02) && !(c > c2 && chg > 0));
    if (!weak) return q1 < f(-0.04) ? TurnAnswer::bear : TurnAnswer::bull;
    const bool recovers = m >= mp && (p != -1 || (c > c2 && chg > 0) || q > f(0.015));
    if (recovers) return TurnAnswer::hold;
    return q1 <= f(0.04) ? TurnAnswer::bear : TurnAnswer::bull;
}

// p: the row of the bar (1 for the line's first bar); prev[k] the state k + 1
// rows back (0 before the first row).
TurnAnswer long_rule(const BarView& bar, int row, const float (&prev)[3], float dd) {
    const float c = bar.c(), c1 = bar.c(1), chg = bar.chg();
    const float q1 = ratio(chg, c1);
    const float t = single(double(c) / 1700), t_neg = single(-double(c) / 1700);
    const float p = prev[0], p2 = prev[1], p3 = prev[2];
    const float thin = bar.thin_volume(1.8);
    const bool rise =
        dd >= t || (p == 1 && t_neg < dd && dd < t) || (p == 1 && bar.v() <= thin && dd > single(-double(c) / 750));
    if (rise) {
        const bool confirmed = bar.hi() > bar.hi(1) && q1 >= f(0.0045) && ratio(double(bar.o()) - c, c1) < f(0.03);
        if (p == -1 && q1 <= f(0.04) && !confirmed) return TurnAnswer::bear;
        if (row <= 2) return TurnAnswer::bull;
        if (p == -1 && (p2 == 1 || (p2 == -1 && p3 == 1)))
            return c < bar.hi(1) || c < bar.hi(2) ? TurnAnswer::bear : TurnAnswer::bull;
        return TurnAnswer::bull;
    }
    const bool fall = dd <= t_neg || (p == -1 && t_neg < dd && dd < t) || (p == -1 && bar.v() <= thin);
    if (!fall) return TurnAnswer::hold;
    const bool confirmed = bar.lo() < bar.lo(1) && q1 <= f(-0.0045) && ratio(double(c) - bar.o(), c1) < f(0.03);
    if (p == 1 && q1 >= f(-0.04) && !confirmed) return TurnAnswer::bull;
    if (row <= 2) return TurnAnswer::bear;
    if (p == 1 && (p2 == -1 || (p2 == 1 && p3 == -1)))
        return c > bar.lo(1) || c > bar.lo(2) ? TurnAnswer::bull : TurnAnswer::bear;
    return TurnAnswer::bear;
}

float mean(std::span<const float> col, int from, int to) {
    float sum = 0;
    for (int i = from; i <= to; ++i) sum = single(double(sum) + col[static_cast<std::size_t>(i)]);
    return single(double(sum) / (to - from + 1));
}

}  // namespace

float turn_state(TurnAnswer a, float previous) {
    switch (a) {
    case TurnAnswer::bull: return 1;
    case TurnAnswer::bear: return -1;
    case TurnAnswer::hold: break;
    }
    return previous == 1 || previous == -1 ? previous : 0;
}

TurnSeries turn_short_line(const BarColumns& bars, int first, int last) {
    const KdSeries kd = ind::kd(bars, std::max(first, 11), last, KdParams{.n = 12, .k_weight = 3, .d_weight = 3});
    TurnSeries out{kd.first, {}};
    float prev_j = kd_j(kSlopeStart, kSlopeStart), p = 0;
    for (int r = 0; r < kd.size(); ++r) {
        const auto k = static_cast<std::size_t>(r);
        const float j = kd_j(kd.k[k], kd.d[k]);
        p = turn_state(short_rule({bars, kd.first + r}, p, single(double(j) - prev_j)), p);
        out.state.push_back(p);
        prev_j = j;
    }
    return out;
}

TurnSeries turn_medium_line(const BarColumns& bars, int first, int last) {
    first = std::max(first, 10);
    const std::vector<float> ma5 = sma(bars.close, first, last, SmaParams{.n = 5});
    const std::vector<float> ma10 = sma(bars.close, first, last, SmaParams{.n = 10});
    TurnSeries out{first, {}};
    float mp = kSlopeStart, p = 0;
    for (std::size_t r = 0; r < ma5.size(); ++r) {
        const float m = single(double(ma5[r]) - ma10[r]);
        p = turn_state(medium_rule({bars, first + static_cast<int>(r)}, p, m, mp), p);
        out.state.push_back(p);
        mp = m;
    }
    return out;
}

TurnSeries turn_long_line(const BarColumns& bars, int seed, int last) {
    last = std::min(last, bars.size() - 1);
    seed = std::max(seed, 0);
    TurnSeries out;
    if (seed > last || last < 2) return out;
    // The rules read two bars back.
    const int first = std::max(std::min(seed + 19, last), 2);
    float e10 = mean(bars.close, std::max(seed, first - 9), first), e20 = mean(bars.close, seed, first);
    std::vector<float> dif{single(double(e10) - e20)};
    for (int i = first + 1; i <= last; ++i) {
        const double c = bars.close[static_cast<std::size_t>(i)];
        e10 = single((9.0 * e10 + 2 * c) / 11);
        e20 = single((19.0 * e20 + 2 * c) / 21);
        dif.push_back(single(double(e10) - e20));
    }
    out.first = first;
    float prev[3] = {0, 0, 0};
    float before = kSlopeStart;
    for (std::size_t r = 0; r < dif.size(); ++r) {
        const float dd = single(double(dif[r]) - before);
        const float st =
            turn_state(long_rule({bars, first + static_cast<int>(r)}, static_cast<int>(r) + 1, prev, dd), prev[0]);
        out.state.push_back(st);
        prev[2] = prev[1];
        prev[1] = prev[0];
        prev[0] = st;
        before = dif[r];
    }
    return out;
}

}  // namespace ind
