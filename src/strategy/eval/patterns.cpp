#include "strategy/eval/patterns.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "indicators/cci.h"
#include "indicators/macd.h"
#include "indicators/single.h"
#include "strategy/eval/frame.h"
#include "strategy/eval/series_scan.h"
#include "strategy/eval/value_table.h"

namespace strategy::eval {

namespace F = script::field;

namespace {

ind::BarColumns columns(const PeriodSeries& s) {
    return ind::BarColumns{s.open, s.high, s.low, s.close, s.change, s.volume};
}

// The n-bar CCI of the typical price at positions first..last (the first
// window starting n - 1 before first); a flat window repeats the previous
// value, 0 before the first.
ind::CciSeries cci_at(const PeriodSeries& s, int first, int last, int n) {
    if (first - n + 1 < 0 || last > kNewest || n < 1) throw EvalError(EvalError::subscript, "K線位置超出範圍");
    return ind::cci(columns(s), first, last, ind::CciParams{n, 0});
}

float wave_threshold(int p) {
    switch (p) {
    case 1:
    case 12: return 0.03f;
    case 2:
    case 13: return 0.08f;
    case 3:
    case 14: return 0.12f;
    default: return 0;
    }
}

}  // namespace

bool is_wave_point(const PeriodSeries& s, int h, int end, bool high, float threshold) {
    const float x = at_position(high ? s.high : s.low, h);
    if (x <= 0) return false;
    float deepest = 0;
    for (int i = h - 5; i <= std::min(h + 5, end); ++i) {
        if (i == h) continue;
        if (high ? at_position(s.high, i) > x : at_position(s.low, i) < x) return false;
        const float move =
            ind::single(high ? double(x) - at_position(s.close, i) : double(at_position(s.close, i)) - x);
        deepest = std::max(deepest, move);
    }
    return ind::single(double(deepest) / x) >= threshold;
}

int heaven_earth_signal(const BarStore& bars, int p, int k) {
    try {
        const PeriodSeries s = bars.series(p);
        const int e = kNewest - k;
        const ind::CciSeries v = cci_at(s, e - 71, e, 9);
        if (v.size() != 72) return 0;
        // The range of the 66 values ending at e.
        const auto from = v.cci.begin() + 6;
        const double hi = *std::max_element(from, v.cci.end()), lo = *std::min_element(from, v.cci.end());
        const double r = hi - lo, now = v.cci.back();
        if (now > hi - 0.15 * r) return 1;
        if (now < lo + 0.15 * r) return -1;
        return 0;
    } catch (const EvalError&) {
        return 0;
    }
}

float prev_wave(EvalState& st, const BarStore& bars, int p, int k, bool high) {
    st.range_top_date = "0";
    const float threshold = wave_threshold(p);
    if (threshold == 0) return 0;
    const PeriodSeries s = bars.series(p);
    const int lowest = s.count >= kNewest ? 6 : kNewest + 6 - s.count;
    for (int h = kNewest - 3 - k; h >= lowest; --h) {
        if (is_wave_point(s, h, kNewest - k, high, threshold)) {
            st.range_top_date = date_text(at_position(s.date, h));
            return at_position(high ? s.high : s.low, h);
        }
    }
    return 0;
}

int vol_price_div(const BarStore& bars, int p, int k, bool high) {
    if (p < 4) return 0;
    try {
        const PeriodSeries s = bars.series(p);
        const std::span<const float> price = high ? s.high : s.low;
        const int e = kNewest - k;
        // The volume extreme of from..e - 1 (oldest of equals), with its price
        // and position; 0 / 9999999, 0, 0 when none.
        struct Extreme {
            float vol, price = 0;
            int pos = 0;
        };
        const float none = high ? 0.0f : 9999999.0f;
        const auto walk = [&](int from) {
            Extreme x{none};
            for (int i = from; i <= e - 1; ++i) {
                const float v = at_position(s.volume, i);
                if (high ? v > x.vol : v < x.vol) x = {v, at_position(price, i), i};
            }
            return x;
        };
        const Extreme first = walk(std::max(e - 14, 1));
        Extreme second = walk(first.pos + 2);
        if (high ? first.price >= second.price : first.price <= second.price) second.vol = none;
        const float v = at_position(s.volume, e), x = at_position(price, e);
        const auto diverges = [&](const Extreme& m) {
            return (high ? v < m.vol && x > m.price : v > m.vol && x < m.price) && e - m.pos > 1;
        };
        if (second.vol != none) return diverges(second) ? 2 : 0;
        return diverges(first) ? 1 : 0;
    } catch (const EvalError&) {
        return 0;
    }
}

int avg_price_div(const BarStore& bars, int p, int k, int n, bool high) {
    try {
        const PeriodSeries s = bars.series(p);
        if (n <= 0 || s.count <= 2 * n) return 0;
        const int a = kNewest - 3 * n - k, e = kNewest - k;
        if (a < 1 || e > kNewest) return 0;
        // The typical prices run from a to the newest bar.
        const ind::CciSeries v = cci_at(s, a + n - 1, kNewest, n);
        const float now = v.cci[static_cast<std::size_t>(e - v.first)];
        const float before = v.cci[static_cast<std::size_t>(e - 1 - v.first)];
        if (high) return before > now && at_position(s.high, e - 1) < at_position(s.high, e) ? 1 : 0;
        return before < now && at_position(s.low, e - 1) > at_position(s.low, e) ? 1 : 0;
    } catch (const EvalError&) {
        return 0;
    }
}

int find_divergence(EvalState& st, const BarStore& bars, int p, int k, int r, int f, int s, bool high) {
    try {
        const PeriodSeries ser = bars.series(p);
        const int c = ser.count;
        if (c < 40 || r < 1 || r > kNewest || f < 1 || s < 1) return 0;
        const int e = kNewest - k;
        if (e > kNewest) return 0;
        const int a = c > 70 ? e - 70 : e - c + 1;
        if (a < 0 || a + s - f < 0) return 0;
        // The difference line by position: the seed difference at a - 1,
        // nothing at a .. a + s - 1, then the averages stepped bar by bar.
        const ind::MacdSeries m = ind::macd(columns(ser), a + s - 1, e, ind::MacdParams{1, f, s});
        if (m.first != a + s - 1 || m.size() == 0) return 0;
        const auto diff = [&](int x) -> float {
            if (x < a - 1) throw EvalError(EvalError::subscript, "K線位置超出範圍");
            if (x == a - 1) return m.dif.front();
            if (x < a + s) return 0;
            return m.dif[static_cast<std::size_t>(x - m.first)];
        };
        const std::span<const float> price = high ? ser.high : ser.low;
        int peak = -1;
        for (int t = e - 3; t >= e - 40 && peak < 0; --t)
            if (is_wave_point(ser, t, e, high, 0.03f)) peak = t;
        if (peak < 0) return 0;
        const float pp = at_position(price, peak), pe = at_position(price, e);
        const float close = at_position(ser.close, e), prev = at_position(ser.close, e - 1);
        const float change = ind::single(double(close) - prev);
        const int sign = high ? 1 : -1;
        const bool ok = sign * pe > sign * pp && sign * diff(peak) > sign * diff(e) &&
                        ind::single(std::fabs(double(pp) - pe) / pp) < 0.07f &&
                        sign * pe > sign * at_position(price, e - 1) && sign * pe > sign * at_position(price, e - 2) &&
                        e - peak >= 6 && sign * change < ind::single(0.03 * prev) &&
                        !(sign * change >= ind::single(0.02 * prev) && close == pe);
        if (!ok) return 0;
        bool same_side = true;
        for (int x = peak; x <= e; ++x) same_side = same_side && (high ? diff(x) >= 0 : diff(x) <= 0);
        st.range_second_val = static_cast<float>(same_side ? e - peak : peak - e);
        return 1;
    } catch (const EvalError&) {
        return 0;
    }
}

namespace {

float heaven_earth_value(EvalContext& cx, std::string_view token) {
    const Frame f = open_frame(cx.st, token);
    if (f.no_data) return 0.0f;
    return static_cast<float>(heaven_earth_signal(cx.bars, f.p, f.k));
}

template <bool High>
float wave_value(EvalContext& cx, std::string_view token) {
    const Frame f = open_frame(cx.st, token);
    if (f.no_data) {
        cx.st.range_top_date = "0";
        return 0.0f;
    }
    return prev_wave(cx.st, cx.bars, f.p, f.k, High);
}

template <bool High>
float vol_price_value(EvalContext& cx, std::string_view token) {
    const Frame f = open_data_item_frame(cx.st, token);
    if (f.no_data) return 0.0f;
    return static_cast<float>(vol_price_div(cx.bars, f.p, f.k, High));
}

template <bool High>
float avg_price_value(EvalContext& cx, std::string_view token) {
    Frame f = open_frame(cx.st, token);
    const int n = fixed_field(f, cx.st, token, F::length);
    if (f.no_data) return 0.0f;
    return static_cast<float>(avg_price_div(cx.bars, f.p, f.k, n, High));
}

template <bool High>
float divergence_value(EvalContext& cx, std::string_view token) {
    Frame f = open_frame(cx.st, token);
    const int r = fixed_field(f, cx.st, token, F::length);
    const int fast = fixed_field(f, cx.st, token, F::second_length);
    const int slow = fixed_field(f, cx.st, token, F::third_length);
    if (f.no_data) return 0.0f;
    return static_cast<float>(find_divergence(cx.st, cx.bars, f.p, f.k, r, fast, slow, High));
}

}  // namespace

void add_patterns(ValueTable& t) {
    t.add(184, heaven_earth_value);
    t.add(160, wave_value<true>);
    t.add(161, wave_value<false>);
    t.add(170, vol_price_value<true>);
    t.add(171, vol_price_value<false>);
    t.add(175, avg_price_value<true>);
    t.add(176, avg_price_value<false>);
    t.add(172, divergence_value<true>);
    t.add(173, divergence_value<false>);
}

}  // namespace strategy::eval
