#include <algorithm>
#include <cmath>

#include "indicators/cci.h"
#include "indicators/macd.h"
#include "indicators/single.h"
#include "radar/library.h"

namespace radar {

namespace {

using ind::single;

constexpr int kDaytrade = 17;

float wave_threshold(int period) { return period == 2 ? 0.08f : period == 3 ? 0.12f : 0.03f; }

// Whether the bar at c is a swing high (low) with threshold t: no other bar of
// c - 5 .. min(c + 5, p) has a higher high (lower low), and the largest drop
// from its high to a close of those other bars (rise from its low), relative
// to it, is at least t. The caller keeps c - 5 within the loaded bars and the
// extreme above 0.
bool is_wave(const PeriodBars& b, int c, int p, float t, bool high) {
    const float x = high ? b.high(c) : b.low(c);
    float move = 0;
    for (int j = c - 5; j <= std::min(c + 5, p); ++j) {
        if (j == c) continue;
        if (high ? b.high(j) > x : b.low(j) < x) return false;
        move = std::max(move, single(high ? double(x) - b.close(j) : double(b.close(j)) - x));
    }
    return single(double(move) / x) >= t;
}

int lowest_candidate(const PeriodBars& b) { return b.count() >= 250 ? 6 : 256 - b.count(); }

float prev_wave(RunState& s, int period, int ago, bool high) {
    s.range_hit_date = "0";
    const PeriodBars b(s, period);
    if (b.minute()) return 0;
    const int p = kNewest - ago;
    const float t = wave_threshold(period);
    for (int c = p - 3; c >= lowest_candidate(b); --c) {
        const float x = high ? b.high(c) : b.low(c);
        // A bar without a price is taken at once, with no ratio to divide.
        if (x == 0) {
            s.range_hit_date = b.date_text(c);
            return 0;
        }
        if (is_wave(b, c, p, t, high)) {
            s.range_hit_date = b.date_text(c);
            return x;
        }
    }
    return 0;
}

// The n-bar CCI of the typical prices from place `from` on (0 at the start,
// repeating the previous value over a window without deviation).
ind::CciSeries typical_cci(const PeriodBars& b, int from, int n) {
    return ind::cci(b.columns(), from + n - 1, kNewest, ind::CciParams{n, 0});
}

float cci_at(const ind::CciSeries& c, int place) {
    const int i = place - c.first;
    return i >= 0 && i < c.size() ? c.cci[static_cast<std::size_t>(i)] : 0.0f;
}

int divergence(RunState& s, int period, int ago, int fast, int slow, bool high) {
    const PeriodBars b(s, period);
    if (b.count() < 40 || fast < 1 || slow < 1) return 0;
    const int p = kNewest - ago;
    if (!b.holds(p)) return 0;
    const int a = std::max(b.count() < 71 ? p - b.count() + 1 : p - 70, b.first_place());
    const int seed = a + slow - 1;  // both averages seeded at the bar before s = a + slow
    if (seed - fast + 1 < b.first_place() || seed > p) return 0;
    const ind::MacdSeries m = ind::macd(b.columns(), seed, p, ind::MacdParams{1, fast, slow});
    // DIF is 0 on the bars before its seed.
    const auto line = [&](int place) {
        return place < m.first ? 0.0f : m.dif[static_cast<std::size_t>(place - m.first)];
    };
    int peak = -1;
    for (int c = p - 3; c >= std::max(p - 40, b.first_place() + 5); --c) {
        const float x = high ? b.high(c) : b.low(c);
        if (x == 0) return 0;
        if (is_wave(b, c, p, 0.03f, high)) {
            peak = c;
            break;
        }
    }
    if (peak < 0) return 0;
    const double x = high ? b.high(peak) : b.low(peak);
    const double now = high ? b.high(p) : b.low(p);
    const double c0 = b.close(p), c1 = b.close(p - 1);
    const float gap = single(std::fabs(x - now) / x), change = single(c0 - c1);
    const float strong = single(0.03 * c1), firm = single(0.02 * c1);
    bool ok;
    if (high) {
        ok = now > x && line(peak) > line(p) && gap < 0.07f && now > b.high(p - 1) && now > b.high(p - 2) &&
             p - peak >= 6 && !(change >= strong) && !(change >= firm && now == c0);
    } else {
        ok = now < x && line(peak) < line(p) && gap < 0.07f && now < b.low(p - 1) && now < b.low(p - 2) &&
             p - peak >= 6 && !(change <= -strong) && !(change <= -firm && now == c0);
    }
    if (!ok) return 0;
    bool same_side = true;
    for (int i = peak; i <= p; ++i) same_side = same_side && (high ? line(i) >= 0 : line(i) <= 0);
    s.range_second = static_cast<float>(same_side ? p - peak : -(p - peak));
    return 1;
}

// The bar of the largest (smallest) volume of places from..to, the oldest of
// equal ones; -1 when the range is empty.
int volume_extreme(const SeriesView& d, int from, int to, bool largest) {
    int at = -1;
    float best = largest ? 0 : 9999999;
    for (int i = from; i <= to; ++i) {
        const float v = d.at(i, 5);
        if (largest ? v > best : v < best) {
            best = v;
            at = i;
        }
    }
    return at;
}

int vol_price_div(const RunState& s, int ago, bool high) {
    const SeriesView& d = s.day_bars;
    const int p = kNewest - ago;
    if (!d.holds(p)) return 0;
    constexpr int kVol = 5, kHigh = 2, kLow = 3;
    const int z1 = volume_extreme(d, std::max({p - 14, 1, d.first_place()}), p - 1, high);
    if (z1 < 0) return 0;
    const float x1 = d.at(z1, high ? kHigh : kLow);
    int z2 = volume_extreme(d, z1 + 2, p - 1, high);
    if (z2 >= 0 && (high ? !(d.at(z2, kHigh) > x1) : !(d.at(z2, kLow) < x1))) z2 = -1;
    const float v = d.at(p, kVol), x = d.at(p, high ? kHigh : kLow);
    const auto beyond_volume = [&](float ref) { return high ? v < ref : v > ref; };
    const auto beyond_price = [&](float ref) { return high ? x > ref : x < ref; };
    if (z2 >= 0 && (!high || d.at(z2, kVol) > 0)) {
        if (beyond_volume(d.at(z2, kVol)) && beyond_price(d.at(z2, high ? kHigh : kLow)) && p - z2 >= 2) return 2;
        return 0;
    }
    if (beyond_volume(d.at(z1, kVol)) && beyond_price(x1) && p - z1 >= 2) return 1;
    return 0;
}

int avg_price_div(const RunState& s, int period, int ago, int n, bool high) {
    const PeriodBars b(s, period);
    if (b.minute() || n < 1 || b.count() <= 2LL * n) return 0;
    const int p = kNewest - ago;
    const long long from = std::max<long long>(p - 3LL * n, b.first_place());
    if (from + n > p) return 0;
    const ind::CciSeries c = typical_cci(b, static_cast<int>(from), n);
    if (c.size() == 0 || p - 1 < c.first) return 0;
    const float now = cci_at(c, p), before = cci_at(c, p - 1);
    if (high) return now < before && b.high(p) > b.high(p - 1) ? 1 : 0;
    return now > before && b.low(p) < b.low(p - 1) ? 1 : 0;
}

}  // namespace

float find_prev_wave_high(RunState& s, int period, int ago) { return prev_wave(s, period, ago, true); }
float find_prev_wave_low(RunState& s, int period, int ago) { return prev_wave(s, period, ago, false); }

int calc_bar_distance(const RunState& s, int period, char first, char second) {
    const PeriodBars b(s, period);
    if (b.minute() || first < 'a' || first > 'l' || second < 'a' || second > 'l') return 0;
    const float x = s.variable(first - 'a'), y = s.variable(second - 'a');
    const float d1 = std::max(x, y), d2 = std::min(x, y);
    const int last = std::max(b.first_place(), 1);
    int at1 = -1;
    for (int p = kNewest; p >= last; --p) {
        if (b.date(p) == d1) {
            at1 = p;
            break;
        }
    }
    if (at1 < 0) return 0;
    for (int p = at1; p >= last; --p) {
        if (b.date(p) == d2) return at1 - p;
    }
    return 0;
}

int find_vol_price_div_hi(const RunState& s, int ago) { return vol_price_div(s, ago, true); }
int find_vol_price_div_lo(const RunState& s, int ago) { return vol_price_div(s, ago, false); }

int find_divergence_hi(RunState& s, int period, int ago, int fast, int slow) {
    return divergence(s, period, ago, fast, slow, true);
}
int find_divergence_lo(RunState& s, int period, int ago, int fast, int slow) {
    return divergence(s, period, ago, fast, slow, false);
}

int test_price_making_alert(const RunState& s, int ago) {
    const SeriesView& d = s.day_bars;
    const int p = kNewest - ago;
    if (!d.holds(p)) return 0;
    const double v = d.at(p, 5), dt = d.at(p, kDaytrade);
    if (v < 2000 || dt < 200 || single(dt / v) < 0.05f) return 0;
    float sum = 0;
    for (int i = p - 14; i <= p; ++i) sum = single(double(sum) + d.at(i, 5));
    if (1.25 * (double(sum) / 15) > v) return 0;
    // Whole-number extremes of the loaded bars from..p, the lowest from 9,999,999.
    const auto range = [&](int from, int column) {
        double hi = 0, lo = 9999999;
        for (int i = std::max(from, d.first_place()); i <= p; ++i) {
            const double x = common::round_even(d.at(i, column));
            hi = std::max(hi, x);
            lo = std::min(lo, x);
        }
        return std::pair{lo, hi};
    };
    const auto [vlo, vhi] = range(std::max(p - 39, 1), 5);
    const auto [dlo, dhi] = range(p - 21, kDaytrade);
    if (vhi == vlo || dhi == dlo) return 0;
    const double vr = (v - vlo) / (vhi - vlo), dr = (dt - dlo) / (dhi - dlo);
    const float share = single(dt / v);
    return share >= 0.2f || (share >= 0.1f && dr >= 0.9) || (vr >= 0.8 && dr >= 0.5) ? 1 : 0;
}

int find_avg_price_div_hi(const RunState& s, int period, int ago, int n) {
    return avg_price_div(s, period, ago, n, true);
}
int find_avg_price_div_lo(const RunState& s, int period, int ago, int n) {
    return avg_price_div(s, period, ago, n, false);
}

int calc_sky_ground_signal(const RunState& s, int period, int ago) {
    const PeriodBars b(s, period);
    const int p = kNewest - ago;
    if (p - 79 < b.first_place()) return 0;
    const ind::CciSeries c = typical_cci(b, p - 79, 9);
    if (c.size() == 0) return 0;
    float hi = -99999, lo = 99999;
    for (int i = p - 65; i <= p; ++i) {
        hi = std::max(hi, cci_at(c, i));
        lo = std::min(lo, cci_at(c, i));
    }
    const double r = double(hi) - lo;
    const float now = cci_at(c, p);
    if (now > hi - 0.15 * r) return 1;
    if (now < lo + 0.15 * r) return -1;
    return 0;
}

}  // namespace radar
