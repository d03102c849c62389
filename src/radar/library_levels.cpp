#include <algorithm>
#include <cmath>

#include "indicators/single.h"
#include "radar/library.h"

namespace radar {

namespace {

using ind::single;

long long len(long long v) { return std::clamp(v, -1'000'000LL, 1'000'000LL); }

// Keeps the extreme of a scan and the runner-up in the result variables: a
// value beyond the extreme moves the extreme (and its date) into range_second
// and takes its place; a value not beyond it but beyond range_second becomes
// range_second. An equal value never replaces the extreme.
struct ExtremeScan {
    RunState& s;
    bool highest;
    float best;
    bool track_second = true;

    bool beyond(float v, float ref) const { return highest ? v > ref : v < ref; }
    // Whether v became the extreme.
    bool offer(float v, const std::string& date) {
        if (beyond(v, best)) {
            if (track_second) {
                s.range_second = best;
                s.range_second_date = s.range_hit_date;
            }
            best = v;
            s.range_hit_date = date;
            return true;
        }
        if (track_second && beyond(v, s.range_second)) {
            s.range_second = v;
            s.range_second_date = date;
        }
        return false;
    }
};

void reset_range(RunState& s) {
    s.range_hit_date = "0";
    s.range_second_date = "0";
    s.range_second = 0;
}

// The first place of the level window: n cut to the bars loaded from P back.
int level_window_start(const PeriodBars& b, int ago, int n) {
    long long w = len(n);
    if (ago + w >= b.count()) w = b.count() - ago;
    return static_cast<int>(kNewest - ago - w + 1);
}

float position(double v, double lo, double hi) {
    if (hi - lo <= 0) return -1;
    return single((v - lo) / (hi - lo) * 100);
}

// The level of one daily column (margin, short sale, foreign holding); the
// lowest value is searched from `lowest` down.
float day_column_level(RunState& s, int column, int ago, int n, float lowest) {
    s.level_max_date = "0";
    s.level_min_date = "0";
    const PeriodBars b(s, 1);
    const SeriesView& d = s.day_bars;
    const int p = kNewest - ago;
    const float v = d.at(p, column);
    if (v <= 0) return -1;
    LevelScan scan{s, 0, lowest};
    for (int i = level_window_start(b, ago, n); i <= p; ++i) scan.both(d.at(i, column), b, i);
    return position(v, scan.lo, scan.hi);
}

// Mean and population deviation of the n closes ending at P.
struct Band {
    float mean = 0, dev = 0;
};

std::optional<Band> close_band(const RunState& s, int period, int ago, int n) {
    const PeriodBars b(s, period);
    if (b.count() < len(n) + ago || n < 1) return std::nullopt;
    const int p = kNewest - ago;
    float sum = 0;
    for (int i = p - n + 1; i <= p; ++i) sum = single(double(sum) + b.close(i));
    Band band;
    band.mean = single(double(sum) / n);
    float sq = 0;
    for (int i = p - n + 1; i <= p; ++i) {
        const double d = double(b.close(i)) - band.mean;
        sq = single(double(sq) + d * d);
    }
    band.dev = single(std::sqrt(double(sq) / n));
    return band;
}

float upper(const Band& b) { return single(double(b.mean) + 2.0 * b.dev); }
float lower(const Band& b) { return single(double(b.mean) - 2.0 * b.dev); }

}  // namespace

float calc_price_level(RunState& s, int period, int ago, int n) {
    s.level_max_date = "0";
    s.level_min_date = "0";
    const PeriodBars b(s, period);
    const int p = kNewest - ago;
    LevelScan scan{s, 0, 9999};
    for (int i = level_window_start(b, ago, n); i <= p; ++i) {
        scan.high(b.high(i), b, i);
        scan.low(b.low(i), b, i);
    }
    return position(b.close(p), scan.lo, scan.hi);
}

float calc_volume_level(RunState& s, int period, int ago, int n) {
    reset_range(s);
    s.level_max_date = "0";
    s.level_min_date = "0";
    s.range_max_volume = 0;
    s.range_min_volume = 0;
    const PeriodBars b(s, period);
    const int p = kNewest - ago;
    ExtremeScan top{s, true, 0};
    LevelScan scan{s, 0, 9999999};
    for (int i = level_window_start(b, ago, n); i <= p; ++i) {
        if (top.offer(b.volume(i), b.date_text(i))) s.level_max_date = b.date_text(i);
        scan.low(b.volume(i), b, i);
    }
    s.range_max_volume = top.best;
    s.range_min_volume = scan.lo;
    if (s.range_max_volume <= 0) return -1;
    return single(double(b.volume(p)) / s.range_max_volume * 100);
}

float calc_daytrade_level(RunState& s, int ago, int n) {
    s.range_hit_date = "0";
    s.level_max_date = "0";
    s.level_min_date = "0";
    s.range_max_daytrade = 0;
    s.range_second = 0;
    const PeriodBars b(s, 1);
    const SeriesView& d = s.day_bars;
    constexpr int kDaytrade = 17;
    const int p = kNewest - ago;
    float sum = 0;
    for (int i = p - 5; i <= p; ++i) sum = single(double(sum) + d.at(i, kDaytrade));
    if (sum <= 0) return -1;
    ExtremeScan top{s, true, 0};
    LevelScan scan{s, 0, 9999999};
    for (int i = level_window_start(b, ago, n); i <= p; ++i) {
        if (top.offer(d.at(i, kDaytrade), b.date_text(i))) s.level_max_date = b.date_text(i);
        scan.low(d.at(i, kDaytrade), b, i);
    }
    s.range_max_daytrade = top.best;
    return position(sum, scan.lo, top.best);
}

float calc_margin_level(RunState& s, int ago, int n) { return day_column_level(s, 15, ago, n, 9999999); }
float calc_short_sale_level(RunState& s, int ago, int n) { return day_column_level(s, 16, ago, n, 9999999); }
float calc_foreign_hold_level(RunState& s, int ago, int n) { return day_column_level(s, 20, ago, n, 100000000); }

float calc_short_change(const RunState& s, int ago, int n) {
    const PeriodBars b(s, 1);
    const int p = kNewest - ago;
    long long e = ago + len(n);
    if (b.count() < e + 5) e = b.count() - 5;
    const float c = b.close(p);
    // Both extremes start from the newest close, whatever the offset.
    float hi = b.close(kNewest), lo = b.close(kNewest);
    const auto peak_of_five = [&](int i, bool top) {
        for (int k = 1; k <= 5; ++k) {
            if (top ? b.close(i) < b.close(i - k) : b.close(i) > b.close(i - k)) return false;
        }
        return true;
    };
    bool swing = false;
    for (int i = p - 1; i >= kPlaces - e && i >= 5 && !swing; --i) {
        const float x = b.close(i);
        if (x > c && x > hi) {
            hi = x;
            swing = peak_of_five(i, true);
        } else if (x < c && x < lo) {
            lo = x;
            swing = peak_of_five(i, false);
        }
    }
    const float down = single(double(hi) - c), up = single(double(c) - lo);
    // A swing decides by the nearer side; a search without one only when a
    // side is more than twice the other.
    const float k = swing ? 1.0f : 2.0f;
    if (hi > 0 && single(double(k) * up) < down) return single((double(c) - hi) / hi * 100);
    if (lo > 0 && up > single(double(k) * down)) return single((double(c) - lo) / lo * 100);
    return 0;
}

namespace {

// The lowest low or highest high of the window with the runner-up and dates
// (the minute periods keep only the extreme); -1 with too few bars.
float range_extreme(RunState& s, int period, int ago, int n, bool high) {
    reset_range(s);
    const PeriodBars b(s, period);
    if (b.count() < len(n) + ago || n < 1) return -1;
    ExtremeScan scan{s, high, high ? 0.0f : 99999.0f};
    scan.track_second = !b.minute();
    const int p = kNewest - ago;
    for (int i = p - n + 1; i <= p; ++i) scan.offer(high ? b.high(i) : b.low(i), b.date_text(i));
    if (b.minute()) s.range_hit_date = "0";
    return scan.best;
}

}  // namespace

float find_range_low(RunState& s, int period, int ago, int n) { return range_extreme(s, period, ago, n, false); }
float find_range_high(RunState& s, int period, int ago, int n) { return range_extreme(s, period, ago, n, true); }

float calc_range_amplitude(const RunState& s, int period, int ago, int n) {
    const PeriodBars b(s, period);
    if (b.count() < len(n) + ago || n < 1) return -1;
    const int p = kNewest - ago;
    float hi = 0, lo = 999999;
    for (int i = p - n + 1; i <= p; ++i) {
        hi = std::max(hi, b.high(i));
        lo = std::min(lo, b.low(i));
    }
    if (lo <= 0) return 0;
    return single(common::round_even((double(hi) - lo) / lo * 10000) / 100);
}

float calc_boll_upper(const RunState& s, int period, int ago, int n) {
    const auto b = close_band(s, period, ago, n);
    return b ? upper(*b) : -1.0f;
}

float calc_boll_lower(const RunState& s, int period, int ago, int n) {
    const auto b = close_band(s, period, ago, n);
    return b ? lower(*b) : -1.0f;
}

float calc_boll_width(const RunState& s, int period, int ago, int n) {
    const auto b = close_band(s, period, ago, n);
    return b ? single(4.0 * b->dev) : -1.0f;
}

void calc_boll_series(RunState& s, int period, int ago, int n) {
    s.series_rows.fill(SeriesRow{});
    for (int p = 1; p <= kNewest; ++p) {
        const auto b = close_band(s, period, kNewest - p + ago, n);
        s.series_rows[static_cast<std::size_t>(p)] = b ? SeriesRow{upper(*b), lower(*b), 0} : SeriesRow{-1, -1, 0};
    }
}

float calc_mfi(const RunState& s, int period, int ago, int kind, int n) {
    const PeriodBars b(s, period);
    if (b.count() < len(n) + ago || n <= 1) return 0;
    const int p = kNewest - ago;
    const auto typical = [&](int i) { return single((double(b.high(i)) + b.low(i) + b.close(i)) / 3); };
    if (kind == 1) {
        double rising = 0, falling = 0;
        for (int i = p - n + 1; i <= p; ++i) {
            if (!b.holds(i - 1)) continue;
            const float tp = typical(i), before = typical(i - 1);
            if (tp > before) rising = single(rising + double(tp) * b.volume(i));
            if (tp < before) falling = single(falling + double(tp) * b.volume(i));
        }
        // No flow either way (every typical price equal): no index.
        if (rising + falling == 0) return 0;
        return single(std::floor((100 - falling * 100 / (falling + rising)) * 100) / 100);
    }
    double flow = 0, volume = 0;
    for (int i = p - n + 1; i <= p; ++i) {
        const double h = b.high(i), l = b.low(i);
        if (h != l) flow = single(flow + (2.0 * b.close(i) - h - l) / (h - l) * b.volume(i));
        volume = single(volume + b.volume(i));
    }
    if (volume <= 0) return 0;
    return single(std::floor(flow / volume * 1000) / 1000);
}

int calc_gap_type(const RunState& s, int period, int ago) {
    const PeriodBars b(s, period);
    const int p = kNewest - ago;
    if (!b.holds(p - 1)) return 0;
    if (b.low(p) > b.high(p - 1)) return 1;
    if (b.high(p) < b.low(p - 1)) return -1;
    return 0;
}

float find_range_max_flow(RunState& s, int ago, int n, int direction) {
    reset_range(s);
    const PeriodBars b(s, 1);
    const int p = kNewest - ago;
    ExtremeScan scan{s, direction == 1, direction == 1 ? -99999.0f : 99999.0f};
    for (int i = std::max<long long>(p - len(n) + 1, 0); i <= p; ++i) {
        if (const auto f = day_flow(s, i)) scan.offer(*f, b.date_text(i));
    }
    return scan.best;
}

}  // namespace radar
