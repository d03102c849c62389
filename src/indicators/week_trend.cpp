#include "indicators/week_trend.h"

#include <algorithm>
#include <functional>

#include "indicators/chart_math.h"
#include "indicators/single.h"

namespace ind {

namespace {

constexpr std::size_t kMaxTurns = 100;
constexpr int kMaxWalk = 50;

float at(std::span<const float> col, int i) { return col[static_cast<std::size_t>(i)]; }
float times(double k, float v) { return single(k * v); }
float share(double num, float den) { return den == 0 ? 0.0f : single(num / den); }

float mean_week_close(const WeekColumns& w, int week) {
    return calc_avg_wclose(SeriesColumn(w.close.data(), w.count + 1), 20, week);
}

// The trials of one segmentation step: the latest end over starts j (those
// from week 1 on), a later start replacing the running value only when
// strictly larger.
int latest_end(const WeekColumns& w, int (*end_of)(const WeekColumns&, int), int from, int to) {
    int best = 0;
    for (int j = from; j >= to; --j)
        if (j >= 1 && j <= w.count) best = std::max(best, end_of(w, j));
    return best;
}

// The first week l in from..to whose value beats (compare) those of the five
// weeks before it and the four after it; to + 1 when none does.
int find_pivot(std::span<const float> col, int from, int to, const std::function<bool(float, float)>& beats) {
    for (int l = std::max(from, 6); l <= to; ++l) {
        bool pivot = true;
        for (int k = l - 5; k <= l + 4 && pivot; ++k)
            if (k != l && !beats(at(col, l), at(col, k))) pivot = false;
        if (pivot) return l;
    }
    return to + 1;
}

}  // namespace

int find_up_trend_end(const WeekColumns& w, int p) {
    const float base_close = at(w.close, p);
    float stop = times(0.99, at(w.low, p));
    float best = times(1.03, stop);
    for (int l = p + 1; l <= w.count; ++l) {
        const float c = at(w.close, l);
        if (l - p <= 5) {
            if (c < stop) return l;
            stop = at(w.low, p);
            continue;
        }
        if (c < stop && at(w.low, l) <= at(w.open, l - 1)) return l;
        if (c > best) {
            best = c;
            const float g = share(double(c) - base_close, base_close);
            float factor = g < 0.05f ? 0.965f : single(0.995 - ((double(g) - 0.05) * 0.2 + 0.03));
            factor = std::max(factor, 0.89f);
            stop = times(factor, c);
        }
        const float m = mean_week_close(w, l);
        if (times(0.9925, m) <= stop && stop <= times(1.012, m)) stop = times(0.9925, m);
    }
    return w.count + 1;
}

int find_down_trend_end(const WeekColumns& w, int p) {
    const float base_close = at(w.close, p);
    float stop = times(1.01, at(w.high, p));
    float best = times(0.97, stop);
    for (int l = p + 1; l <= w.count; ++l) {
        const float c = at(w.close, l);
        if (l - p <= 5) {
            if (c > stop) return l;
            stop = at(w.high, p);
            continue;
        }
        if (c > stop && at(w.high, l) >= at(w.close, l - 1)) return l;
        if (c < best) {
            best = c;
            const float d = share(double(base_close) - c, base_close);
            float factor = d < 0.05f ? 1.035f : single((double(d) - 0.05) * 0.2 + 0.03 + 1.005);
            factor = std::min(factor, 1.11f);
            stop = times(factor, c);
        }
        const float m = mean_week_close(w, l);
        if (times(0.988, m) <= stop && stop <= times(1.0075, m)) stop = times(1.0075, m);
    }
    return w.count + 1;
}

std::vector<TrendTurn> trend_turns(const WeekColumns& w) {
    const int n = w.count;
    std::vector<TrendTurn> out;
    if (n < 1) return out;
    const auto date = [&](int week) { return at(w.date, std::clamp(week, 0, n)); };

    const int h = find_pivot(w.high, n - 100, n - 4, [](float a, float b) { return a >= b; });
    const int lo = find_pivot(w.low, n - 100, n - 4, [](float a, float b) { return a <= b; });
    const bool found_h = h <= n - 4, found_lo = lo <= n - 4;
    const int down = found_h ? find_down_trend_end(w, h) : 0;
    const int up = found_lo ? find_up_trend_end(w, lo) : 0;
    const bool falling = down > up;
    const int v = falling ? h : lo;
    int o = 0, dir = 0;
    out.push_back({0, date(v - 1)});
    if (v <= n - 4) {
        dir = falling ? -1 : 1;
        o = falling ? down : up;
        out.push_back({dir, date(o - 1)});
    } else {
        o = std::max(v, 1);
    }
    while (o <= n && out.size() + 1 < kMaxTurns) {
        int d = latest_end(w, find_down_trend_end, o - 3, o - 10);
        int u = latest_end(w, find_up_trend_end, o - 3, o - 10);
        if (o >= d && o >= u) {
            d = latest_end(w, find_down_trend_end, o - 1, o - 2);
            u = latest_end(w, find_up_trend_end, o - 1, o - 2);
        }
        dir = d > u ? -1 : 1;
        // A segment always moves on by a week at least.
        const int end = std::max(dir < 0 ? d : u, o + 1);
        out.push_back({dir, date(end - 1)});
        o = end;
    }
    out.push_back({dir, date(n)});
    return out;
}

int trend_turn_of(std::span<const TrendTurn> turns, int k, float date) {
    if (turns.empty() || date <= turns[static_cast<std::size_t>(k)].end_date) return k;
    int j = k + 1;
    while (j < static_cast<int>(turns.size()) && date > turns[static_cast<std::size_t>(j)].end_date) ++j;
    return j < static_cast<int>(turns.size()) ? j : k;
}

std::vector<Consolidation> find_consolidations(const ShownBars& b, int first_bar, int end_bar) {
    std::vector<Consolidation> out;
    const int lowest = std::max(first_bar - 8, 1);
    // One bar's look-back and prices, their room kept from bar to bar.
    std::vector<int> outside;
    std::vector<float> highs, lows;
    int u = end_bar;
    while (u >= lowest) {
        const float hu = at(b.high, u), lu = at(b.low, u);
        // Walk back until two bars in a row lie outside bar u's range.
        outside.clear();
        int last = 1;
        bool doubled = false, prev_out = false;
        for (int pos = 2; pos <= kMaxWalk && u - pos + 1 >= 1; ++pos) {
            const int j = u - pos + 1;
            last = pos;
            if (at(b.low, j) < hu && at(b.high, j) > lu) {
                prev_out = false;
                continue;
            }
            outside.push_back(pos);
            if (prev_out) {
                doubled = true;
                break;
            }
            prev_out = true;
        }
        Consolidation z;
        z.u = u;
        z.n = doubled ? last - 2 : last;
        z.m = z.n - static_cast<int>(std::count_if(outside.begin(), outside.end(), [&](int p) { return p <= z.n; }));
        if (z.m < 8) {
            --u;
            continue;
        }
        highs.clear();
        lows.clear();
        for (int pos = 1; pos <= z.n; ++pos) {
            const bool left_out = (!outside.empty() && pos == outside[0]) || (outside.size() > 1 && pos == outside[1]);
            if (left_out) continue;
            highs.push_back(at(b.high, u - pos + 1));
            lows.push_back(at(b.low, u - pos + 1));
        }
        // The three highest highs and lowest lows, in order (at least six
        // bars: eight inside and at most two left out).
        std::partial_sort(highs.begin(), highs.begin() + 3, highs.end(), std::greater<>());
        std::partial_sort(lows.begin(), lows.begin() + 3, lows.end());
        z.hi1 = highs[0], z.hi2 = highs[1], z.hi3 = highs[2];
        z.lo1 = lows[0], z.lo2 = lows[1], z.lo3 = lows[2];
        const bool narrow = z.hi2 - z.lo2 <= single(0.0075 * (z.m + 1) * z.lo2) && z.hi1 - z.lo1 <= times(0.1, z.lo1);
        if (!narrow) {
            --u;
            continue;
        }
        int breakout = 0;
        for (int p = u + 1; p <= end_bar && breakout == 0; ++p)
            if (at(b.low, p) >= z.hi3 || at(b.high, p) <= z.lo3) breakout = p;
        z.to = breakout != 0 ? breakout - 1 : end_bar;
        for (const int c : {z.to, breakout}) {
            if (c == 0) continue;
            z.up = z.up || at(b.close, c) >= z.hi2;
            z.down = z.down || at(b.close, c) <= z.lo2;
        }
        out.push_back(z);
        u -= z.n + 1;
    }
    return out;
}

std::vector<VolumeZone> find_volume_zones(const ShownBars& b, int first_bar, int end_bar) {
    std::vector<VolumeZone> out;
    // The 20-bar mean volume with its fixed divisor (calc_avg_qty).
    const auto mean20 = [&](int bar) { return mean_fixed_divisor(SeriesColumn(b.volume), 20, bar); };
    const float now = mean20(end_bar);
    float prev = 0;
    for (int x = std::max(first_bar - 50, 1); x <= end_bar; ++x) {
        const float vol = at(b.volume, x);
        if (times(1.5, prev) >= vol) continue;
        prev = mean20(x);
        if (times(2, prev) >= vol) continue;
        VolumeZone z{x, true, true, at(b.low, x), at(b.high, x), vol > times(3, now)};
        for (int y = x + 1; y <= end_bar && (z.high_held || z.low_held); ++y) {
            z.high_to = std::max(z.high_to, at(b.high, y));
            z.low_to = std::min(z.low_to, at(b.low, y));
            if (at(b.high, y) > at(b.high, x)) z.high_held = false;
            if (at(b.low, y) < at(b.low, x)) z.low_held = false;
        }
        if (z.high_held || z.low_held) out.push_back(z);
    }
    return out;
}

}  // namespace ind
