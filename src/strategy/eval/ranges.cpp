#include "strategy/eval/ranges.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/numbers.h"
#include "indicators/single.h"
#include "strategy/eval/frame.h"
#include "strategy/eval/series_scan.h"
#include "strategy/eval/value_table.h"

namespace strategy::eval {

namespace {

constexpr float kEmptyMin = 9999999;
constexpr int kDayChips = 0;

bool is_chip_store(int p) { return p >= 1 && p <= 3; }

float percent_between(float v, float lo, float hi) {
    const double range = double(hi) - lo;
    return range > 0 ? ind::single((double(v) - lo) / range * 100.0) : -1.0f;
}

// The largest value with its runner-up and the smallest value of positions
// from..to, into the side results (dates when `dates` is not empty).
struct TopTwo {
    float max = 0, min = kEmptyMin;
};

TopTwo scan_top_two(EvalState& st, std::span<const float> values, std::span<const float> dates, int from, int to) {
    TopTwo r;
    for (int i = from; i <= to; ++i) {
        const float x = at_position(values, i);
        const bool dated = !dates.empty();
        if (x > r.max) {
            st.range_second_val = r.max;
            r.max = x;
            if (dated) {
                st.range_second_date = st.range_top_date;
                st.range_top_date = st.rank_hi_date = date_text(at_position(dates, i));
            }
        } else if (x > st.range_second_val) {
            st.range_second_val = x;
            if (dated) st.range_second_date = date_text(at_position(dates, i));
        }
        if (x < r.min) {
            r.min = x;
            if (dated) st.rank_lo_date = date_text(at_position(dates, i));
        }
    }
    return r;
}

std::span<const float> dates_if_chips(const PeriodSeries& s, int p) {
    return is_chip_store(p) ? s.date : std::span<const float>{};
}

// The range extreme with its runner-up, lows when `low`.
float range_extreme(EvalState& st, const BarStore& bars, int p, int k, int n, bool low) {
    st.range_top_date = "0";
    st.range_second_date = "0";
    st.range_second_val = 0;
    const PeriodSeries s = bars.series(p);
    if (s.count < n + k || n < 1) return -1;
    const std::span<const float> values = low ? s.low : s.high;
    float x = low ? 99999.0f : 0.0f;
    const auto beats = [low](float v, float than) { return low ? v < than : v > than; };
    for (int i = kNewest + 1 - n - k; i <= kNewest - k; ++i) {
        const float v = at_position(values, i);
        if (beats(v, x)) {
            st.range_second_val = x;
            x = v;
            if (is_chip_store(p)) {
                st.range_second_date = st.range_top_date;
                st.range_top_date = date_text(at_position(s.date, i));
            }
        } else if (beats(v, st.range_second_val)) {
            st.range_second_val = v;
            if (is_chip_store(p)) st.range_second_date = date_text(at_position(s.date, i));
        }
    }
    return x;
}

// Mean and two population standard deviations of the closes from..to; the
// sums are kept in single precision.
struct MeanDev {
    float mean = 0, dev = 0;
};

MeanDev mean_dev(std::span<const float> close, int from, int n) {
    float sum = 0;
    for (int i = from; i < from + n; ++i) sum = ind::single(double(sum) + at_position(close, i));
    const float m = ind::single(double(sum) / n);
    float sq = 0;
    for (int i = from; i < from + n; ++i) {
        const double d = double(at_position(close, i)) - m;
        sq = ind::single(double(sq) + d * d);
    }
    const float v = ind::single(double(sq) / n);
    return {m, ind::single(2 * std::sqrt(double(v)))};
}

}  // namespace

int ranked_window(int k, int n, int c) { return k + n >= c ? c - k : n; }

float volume_rank(EvalState& st, const BarStore& bars, int p, int k, int n) {
    const PeriodSeries s = bars.series(p);
    const int t = kNewest - k;
    const float v = at_position(s.volume, t);
    st.range_top_date = st.range_second_date = st.rank_hi_date = st.rank_lo_date = "0";
    st.range_second_val = st.range_max_qty = st.range_min_qty = 0;
    const int w = ranked_window(k, n, s.count);
    const TopTwo r = scan_top_two(st, s.volume, dates_if_chips(s, p), t - w + 1, t);
    st.range_max_qty = r.max;
    st.range_min_qty = r.min;
    return r.max > 0 ? ind::single(double(v) / r.max * 100.0) : -1.0f;
}

float price_rank(EvalState& st, const BarStore& bars, int p, int k, int n) {
    const PeriodSeries s = bars.series(p);
    const int t = kNewest - k;
    const float close = at_position(s.close, t);
    st.rank_hi_date = st.rank_lo_date = "0";
    // The lowest low starts above any price (the index included).
    float hi = 0, lo = std::numeric_limits<float>::infinity();
    const int w = ranked_window(k, n, s.count);
    for (int i = t - w + 1; i <= t; ++i) {
        if (at_position(s.high, i) > hi) {
            hi = at_position(s.high, i);
            if (is_chip_store(p)) st.rank_hi_date = date_text(at_position(s.date, i));
        }
        if (at_position(s.low, i) < lo) {
            lo = at_position(s.low, i);
            if (is_chip_store(p)) st.rank_lo_date = date_text(at_position(s.date, i));
        }
    }
    return percent_between(close, lo, hi);
}

float daytrade_rank(EvalState& st, const BarStore& bars, int k, int n) {
    const std::span<const float> day_trade = bars.chip_column(kDayChips, chip::day_trade);
    const int t = kNewest - k;
    float d = 0;
    for (int i = t - 5; i <= t; ++i) d = ind::single(double(d) + at_position(day_trade, i));
    st.range_top_date = st.rank_hi_date = st.rank_lo_date = "0";
    st.range_second_val = st.range_max_daytrade = 0;
    if (d <= 0) return -1;
    const int w = ranked_window(k, n, bars.chip_count(kDayChips));
    const TopTwo r = scan_top_two(st, day_trade, bars.chip_column(kDayChips, chip::date), t - w + 1, t);
    st.range_max_daytrade = r.max;
    return percent_between(d, r.min, r.max);
}

float chip_rank(EvalState& st, const BarStore& bars, ChipRank which, int k, int n) {
    const int column = which == ChipRank::margin       ? chip::margin
                       : which == ChipRank::short_sale ? chip::short_sale
                                                       : chip::f_total;
    const std::span<const float> values = bars.chip_column(kDayChips, column);
    const std::span<const float> dates = bars.chip_column(kDayChips, chip::date);
    const int t = kNewest - k;
    const float v = at_position(values, t);
    st.rank_hi_date = st.rank_lo_date = "0";
    if (v <= 0) return -1;
    float hi = 0, lo = which == ChipRank::foreign_hold ? 100000000.0f : kEmptyMin;
    const int w = ranked_window(k, n, bars.chip_count(kDayChips));
    for (int i = t - w + 1; i <= t; ++i) {
        const float x = at_position(values, i);
        if (x > hi) {
            hi = x;
            st.rank_hi_date = date_text(at_position(dates, i));
        }
        if (x < lo) {
            lo = x;
            st.rank_lo_date = date_text(at_position(dates, i));
        }
    }
    return percent_between(v, lo, hi);
}

float range_low(EvalState& st, const BarStore& bars, int p, int k, int n) {
    return range_extreme(st, bars, p, k, n, true);
}

float range_high(EvalState& st, const BarStore& bars, int p, int k, int n) {
    return range_extreme(st, bars, p, k, n, false);
}

Band bollinger(const BarStore& bars, int p, int k, int n) {
    const PeriodSeries s = bars.series(p);
    if (s.count < n + k || n < 1) return {};
    const MeanDev md = mean_dev(s.close, kNewest + 1 - n - k, n);
    return {ind::single(double(md.mean) + md.dev), ind::single(double(md.mean) - md.dev), ind::single(2.0 * md.dev)};
}

void calc_boll(EvalState& st, const BarStore& bars, int p, int q, int n) {
    st.clear_ind_buf();
    const PeriodSeries s = bars.series(p);
    if (s.count < n + q || n < 1) {
        for (int i = 1; i <= kNewest; ++i) st.ind_buf[static_cast<std::size_t>(i)] = IndRec{-1, -1};
        return;
    }
    for (int i = n; i <= kNewest; ++i) {
        const MeanDev md = mean_dev(s.close, i + 1 - n - q, n);
        IndRec& r = st.ind_buf[static_cast<std::size_t>(i)];
        r.line1 = ind::single(double(md.mean) + md.dev);
        r.line2 = ind::single(double(md.mean) - md.dev);
    }
}

float candle_body(const BarStore& bars, int p, int k) {
    const PeriodSeries s = bars.series(p);
    const int t = kNewest - k;
    const float prev = at_position(s.close, t - 1);
    if (prev <= 0) return -1;
    return ind::single((double(at_position(s.close, t)) - at_position(s.open, t)) / prev * 100.0);
}

float range_amplitude(const BarStore& bars, int p, int k, int n) {
    const PeriodSeries s = bars.series(p);
    if (s.count < n + k || n < 1) return -1;
    float hi = 0, lo = 999999;
    for (int i = kNewest + 1 - n - k; i <= kNewest - k; ++i) {
        hi = std::max(hi, at_position(s.high, i));
        lo = std::min(lo, at_position(s.low, i));
    }
    if (lo <= 0) return 0;
    const double r = common::round_even((double(hi) - lo) / lo * 10000.0);
    return ind::single(r / 100.0);
}

float bar_distance(const BarStore& bars, int p, float x, float y) {
    const PeriodSeries s = bars.series(p);
    const float hi = std::max(x, y), lo = std::min(x, y);
    const int first = s.count < kNewest ? kNewest + 1 - s.count : 1;
    int o = -1;
    for (int t = kNewest; t >= first; --t) {
        const float d = at_position(s.date, t);
        if (o < 0 && d == hi) o = t;
        if (o >= 0 && d == lo) return static_cast<float>(o - t);
    }
    return 0;
}

int ramp_warning(const BarStore& bars, int k) {
    try {
        const std::span<const float> volume = bars.chip_column(kDayChips, chip::volume);
        const std::span<const float> day_trade = bars.chip_column(kDayChips, chip::day_trade);
        const int e = kNewest - k;
        const float v = at_position(volume, e), d = at_position(day_trade, e);
        if (v < 2000 || d < 200) return 0;
        const float q = ind::single(double(d) / v);
        if (q < 0.05f) return 0;
        float sum = 0;
        for (int i = e - 14; i <= e; ++i) sum = ind::single(double(sum) + at_position(volume, i));
        if (ind::single(1.25 * ind::single(double(sum) / 15)) > v) return 0;
        int b = e - 39;
        if (b < -10) return 0;
        b = std::max(b, 1);
        // Extremes of the whole numbers, as the volumes are counted in lots.
        const auto whole = [](float f) { return common::round_even(f); };
        double vmax = 0, vmin = kEmptyMin, dmax = 0, dmin = kEmptyMin;
        for (int i = b; i <= e; ++i) {
            vmax = std::max(vmax, whole(at_position(volume, i)));
            vmin = std::min(vmin, whole(at_position(volume, i)));
        }
        for (int i = e - 21; i <= e; ++i) {
            dmax = std::max(dmax, whole(at_position(day_trade, i)));
            dmin = std::min(dmin, whole(at_position(day_trade, i)));
        }
        if (vmax == vmin || dmax == dmin) return 0;
        const double pv = (double(v) - vmin) / (vmax - vmin);
        const double pd = (double(d) - dmin) / (dmax - dmin);
        return q >= 0.2f || (pd >= 0.9 && q >= 0.1f) || (pv >= 0.8 && pd >= 0.5) ? 1 : 0;
    } catch (const EvalError&) {
        return 0;
    }
}

namespace {

// n of the tokens with a period letter: characters 6..8 in the single-field
// form.
struct Windowed {
    Frame f;
    int n = 0;
};

Windowed windowed(EvalContext& cx, std::string_view token) {
    Windowed w{open_frame(cx.st, token)};
    w.n = single_field(w.f, cx.st, token, false, false);
    return w;
}

enum class VolumeOut { rank, max, min };

template <VolumeOut Out>
float volume_value(EvalContext& cx, std::string_view token) {
    Windowed w = windowed(cx, token);
    if (w.f.no_data) return Out == VolumeOut::rank ? -1.0f : 0.0f;
    const float rank = volume_rank(cx.st, cx.bars, w.f.p, w.f.k, w.n);
    if constexpr (Out == VolumeOut::rank) return rank;
    else if constexpr (Out == VolumeOut::max) return cx.st.range_max_qty;
    else return cx.st.range_min_qty;
}

float price_rank_value(EvalContext& cx, std::string_view token) {
    Windowed w = windowed(cx, token);
    if (w.f.no_data) return -1.0f;
    return price_rank(cx.st, cx.bars, w.f.p, w.f.k, w.n);
}

template <bool Max>
float daytrade_value(EvalContext& cx, std::string_view token) {
    Frame f = open_frame(cx.st, token);
    const int n = listless_field(f, cx.st, token);
    if (f.no_data) return Max ? 0.0f : -1.0f;
    const float rank = daytrade_rank(cx.st, cx.bars, f.k, n);
    return Max ? cx.st.range_max_daytrade : rank;
}

template <ChipRank Which>
float chip_rank_value(EvalContext& cx, std::string_view token) {
    Frame f = open_frame(cx.st, token);
    const int n = listless_field(f, cx.st, token);
    if (f.no_data) return -1.0f;
    return chip_rank(cx.st, cx.bars, Which, f.k, n);
}

template <bool Low>
float range_value(EvalContext& cx, std::string_view token) {
    Windowed w = windowed(cx, token);
    if (w.f.no_data) return -1.0f;
    return Low ? range_low(cx.st, cx.bars, w.f.p, w.f.k, w.n) : range_high(cx.st, cx.bars, w.f.p, w.f.k, w.n);
}

template <float Band::*Line>
float band_value(EvalContext& cx, std::string_view token) {
    Windowed w = windowed(cx, token);
    if (w.f.no_data) return -1.0f;
    return bollinger(cx.bars, w.f.p, w.f.k, w.n).*Line;
}

float candle_value(EvalContext& cx, std::string_view token) {
    const Frame f = open_data_item_frame(cx.st, token);
    if (f.no_data) return -1.0f;
    return candle_body(cx.bars, f.p, f.k);
}

float amplitude_value(EvalContext& cx, std::string_view token) {
    Windowed w = windowed(cx, token);
    if (w.f.no_data) return -1.0f;
    return range_amplitude(cx.bars, w.f.p, w.f.k, w.n);
}

float distance_value(EvalContext& cx, std::string_view token) {
    const script::Token t(token);
    const int p = static_cast<unsigned char>(t.char_of(script::field::period)) - 64;
    return bar_distance(cx.bars, p, scalar_by_letter(cx.st, t.char_of(script::field::first_bar_variable)),
                        scalar_by_letter(cx.st, t.char_of(script::field::second_bar_variable)));
}

float ramp_value(EvalContext& cx, std::string_view token) {
    const Frame f = open_frame(cx.st, token);
    if (f.no_data) return 0.0f;
    return static_cast<float>(ramp_warning(cx.bars, f.k));
}

}  // namespace

void add_ranges(ValueTable& t) {
    t.add(62, volume_value<VolumeOut::rank>);
    t.add(157, volume_value<VolumeOut::max>);
    t.add(188, volume_value<VolumeOut::min>);
    t.add(65, price_rank_value);
    t.add(63, daytrade_value<false>);
    t.add(158, daytrade_value<true>);
    t.add(66, chip_rank_value<ChipRank::margin>);
    t.add(67, chip_rank_value<ChipRank::short_sale>);
    t.add(68, chip_rank_value<ChipRank::foreign_hold>);
    t.add(150, range_value<true>);
    t.add(151, range_value<false>);
    t.add(152, band_value<&Band::upper>);
    t.add(153, band_value<&Band::lower>);
    t.add(154, band_value<&Band::width>);
    t.add(155, candle_value);
    t.add(169, amplitude_value);
    t.add(164, distance_value);
    t.add(174, ramp_value);
}

}  // namespace strategy::eval
