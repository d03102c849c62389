#include "strategy/eval/flows.h"

#include <cmath>
#include <limits>
#include <optional>

#include "indicators/single.h"
#include "strategy/eval/frame.h"
#include "strategy/eval/series_scan.h"
#include "strategy/eval/value_table.h"

namespace strategy::eval {

namespace F = script::field;

namespace {

constexpr int kDayChips = 0;
constexpr float kNoFlow = 99999;  // the extreme of a window without a valid bar
constexpr float kInf = std::numeric_limits<float>::infinity();

IndRec& rec(EvalState& st, int pos) {
    if (pos < 0 || pos >= kIndRecords) throw EvalError(EvalError::subscript, "K線位置超出範圍");
    return st.ind_buf[static_cast<std::size_t>(pos)];
}

// The day chip columns the in/out flow reads.
struct FlowColumns {
    std::span<const float> date, close, volume, inner, outer;
    int count = 0;

    explicit FlowColumns(const BarStore& bars)
        : date(bars.chip_column(kDayChips, chip::date)),
          close(bars.chip_column(kDayChips, chip::close)),
          volume(bars.chip_column(kDayChips, chip::volume)),
          inner(bars.chip_column(kDayChips, chip::in_qty)),
          outer(bars.chip_column(kDayChips, chip::out_qty)),
          count(bars.chip_count(kDayChips)) {}

    bool holds_bar(int i) const { return i >= kPositions - count; }

    // The flow of a valid position; none for any other.
    std::optional<double> flow(int i) const {
        if (!holds_bar(i)) return std::nullopt;
        const float prev = at_position(close, i - 1);
        const double in = at_position(inner, i), out = at_position(outer, i);
        if (prev == 0 || in + out <= 0) return std::nullopt;
        const float r = ind::single((double(at_position(close, i)) - prev) / prev);
        const double s = (out / (in + out) - 0.5) / 0.35 * 0.07;
        return (0.75 * r - s) * at_position(volume, i);
    }
};

// The highest and lowest cumulative flow of the newest 50 positions.
struct LineRange {
    float hi = -kInf, lo = kInf;
    int hi_at = -1, lo_at = -1;
};

LineRange newest_range(const EvalState& st) {
    LineRange r;
    for (int i = 201; i <= kNewest; ++i) {
        const float v = st.ind_buf[static_cast<std::size_t>(i)].line1;
        if (v > r.hi) r.hi = v, r.hi_at = i;
        if (v < r.lo) r.lo = v, r.lo_at = i;
    }
    return r;
}

}  // namespace

float swing_change(const BarStore& bars, int k, int n) {
    const std::span<const float> close = bars.chip_column(kDayChips, chip::close);
    const int count = bars.chip_count(kDayChips);
    const int t = kNewest - k;
    const float c = at_position(close, t);
    float hi = close[kNewest], lo = close[kNewest];
    int s = k + n;
    if (count < s + 5) s = count - 5;
    // Whether close(g) is at least (at most) each of the five closes before it.
    const auto beats_five = [&](int g, bool high) {
        const float x = at_position(close, g);
        for (int i = g - 5; i <= g - 1; ++i) {
            const float y = at_position(close, i);
            if (high ? x < y : x > y) return false;
        }
        return true;
    };
    bool found = false;
    for (int g = t - 1; g >= kPositions - s && !found; --g) {
        const float x = at_position(close, g);
        if (x > c && x > hi) {
            hi = x;
            found = beats_five(g, true);
            if (found) break;
        }
        if (x < c && x < lo) {
            lo = x;
            found = beats_five(g, false);
        }
    }
    // After a swing the larger move wins; when the scan ran out it must be
    // twice the other.
    const float up = ind::single(double(hi) - c), down = ind::single(double(c) - lo);
    const double weight = found ? 1.0 : 2.0;
    if (weight * down < up && hi > 0) return ind::single((double(c) - hi) / hi * 100.0);
    if (down > weight * up && lo > 0) return ind::single((double(c) - lo) / lo * 100.0);
    return 0;
}

float calc_mfi(const BarStore& bars, int p, int k, int kind, int n) {
    const PeriodSeries s = bars.series(p);
    if (s.count < n + k || n < 2) return 0;
    const int t = kNewest - k;
    const auto tp = [&](int i) {
        return ind::single((double(at_position(s.high, i)) + at_position(s.low, i) + at_position(s.close, i)) / 3);
    };
    if (kind == 1) {
        float pos = 0, neg = 0;
        for (int i = t - n + 1; i <= t; ++i) {
            const float now = tp(i), before = tp(i - 1);
            const double money = double(now) * at_position(s.volume, i);
            if (now > before) pos = ind::single(pos + money);
            else if (now < before) neg = ind::single(neg + money);
        }
        if (double(pos) + neg == 0) return 0;
        const double mfi = 100.0 - double(neg) * 100.0 / (double(neg) + pos);
        return ind::single(std::trunc(mfi * 100.0) / 100.0);
    }
    float volume = 0, flow = 0;
    for (int i = t - n + 1; i <= t; ++i) {
        const double h = at_position(s.high, i), l = at_position(s.low, i), v = at_position(s.volume, i);
        volume = ind::single(volume + v);
        if (h != l) flow = ind::single(flow + (2 * double(at_position(s.close, i)) - h - l) / (h - l) * v);
    }
    if (volume <= 0) return 0;
    return ind::single(std::floor(double(flow) / volume * 1000.0) / 1000.0);
}

void calc_inout(EvalState& st, const BarStore& bars) {
    st.clear_ind_buf();
    const FlowColumns fc(bars);
    float lowest = kInf;
    double sum = 0;
    for (int i = 2; i <= kNewest; ++i) {
        if (!fc.holds_bar(i)) continue;
        IndRec& r = rec(st, i);
        if (at_position(fc.close, i - 1) == 0) {
            sum = 0;
        } else if (const std::optional<double> f = fc.flow(i)) {
            sum += *f;
            r.line2 = ind::single(*f);
        }
        r.line1 = ind::single(sum);
        lowest = std::min(lowest, r.line1);
    }
    if (lowest == kInf) return;
    for (int i = 2; i <= kNewest; ++i) rec(st, i).line1 = ind::single(double(rec(st, i).line1) - lowest);
}

float inout_amount(const BarStore& bars, int k) {
    const std::optional<double> f = FlowColumns(bars).flow(kNewest - k);
    return f ? ind::single(*f) : 0.0f;
}

float inout_change(EvalState& st, const BarStore& bars, int k) {
    calc_inout(st, bars);
    const int t = kNewest - k;
    const float now = rec(st, t).line1;
    if (now < 0) return 0;
    const LineRange r = newest_range(st);
    if (r.hi == r.lo) return 0;
    return ind::single((double(now) - rec(st, t - 1).line1) / (double(r.hi) - r.lo) * 100.0);
}

float inout_rank(EvalState& st, const BarStore& bars, int k) {
    calc_inout(st, bars);
    st.rank_hi_date = st.rank_lo_date = "0";
    const int t = kNewest - k;
    const float now = rec(st, t).line1;
    if (now < 0) return -1;
    const LineRange r = newest_range(st);
    const std::span<const float> dates = bars.chip_column(kDayChips, chip::date);
    st.rank_hi_date = date_text(dates[static_cast<std::size_t>(r.hi_at)]);
    st.rank_lo_date = date_text(dates[static_cast<std::size_t>(r.lo_at)]);
    if (r.hi == r.lo) return -1;
    return ind::single((double(now) - r.lo) / (double(r.hi) - r.lo) * 100.0);
}

float inout_extreme(EvalState& st, const BarStore& bars, int k, int n, bool largest) {
    st.range_top_date = st.range_second_date = "0";
    st.range_second_val = 0;
    const FlowColumns fc(bars);
    // Extremes start beyond any flow; a window without one answers the
    // no-data value.
    const float sign = largest ? 1.0f : -1.0f;
    float best = -sign * kInf;
    for (int i = kPositions - n - k; i <= kNewest - k; ++i) {
        const std::optional<double> flow = fc.flow(i);
        if (!flow) continue;
        const float f = ind::single(*flow);
        if (sign * f > sign * best) {
            st.range_second_val = best;
            st.range_second_date = st.range_top_date;
            best = f;
            st.range_top_date = date_text(at_position(fc.date, i));
        } else if (sign * f > sign * st.range_second_val) {
            st.range_second_val = f;
            st.range_second_date = date_text(at_position(fc.date, i));
        }
    }
    if (std::isinf(st.range_second_val)) st.range_second_val = -sign * kNoFlow;
    return std::isinf(best) ? -sign * kNoFlow : best;
}

namespace {

float swing_value(EvalContext& cx, std::string_view token) {
    Frame f = open_frame(cx.st, token);
    const int n = listless_field(f, cx.st, token);
    if (f.no_data) return 0.0f;
    return swing_change(cx.bars, f.k, n);
}

float mfi_value(EvalContext& cx, std::string_view token) {
    Frame f = open_frame(cx.st, token);
    const char kind = script::Token(token).char_of(F::mfi_kind);
    if (kind < '0' || kind > '9') throw EvalError(EvalError::type_mismatch, "資金流向種類不是數字");
    const int n = single_field(f, cx.st, token, false, true, F::mfi_length, 14);
    if (f.no_data) return 0.0f;
    return calc_mfi(cx.bars, f.p, f.k, kind - '0', n);
}

enum class Flow { amount, change, rank };

template <Flow F>
float flow_value(EvalContext& cx, std::string_view token) {
    const Frame f = open_frame(cx.st, token);
    if (f.no_data) return F == Flow::rank ? -1.0f : 0.0f;
    switch (F) {
    case Flow::amount: return inout_amount(cx.bars, f.k);
    case Flow::change: return inout_change(cx.st, cx.bars, f.k);
    case Flow::rank: return inout_rank(cx.st, cx.bars, f.k);
    }
    return 0.0f;
}

template <bool Largest>
float flow_extreme_value(EvalContext& cx, std::string_view token) {
    Frame f = open_frame(cx.st, token);
    const int n = listless_field(f, cx.st, token);
    if (f.no_data) return Largest ? -kNoFlow : kNoFlow;
    return inout_extreme(cx.st, cx.bars, f.k, n, Largest);
}

// 區間條件排序 ranks the stocks of a scan; as a value of one stock it has no
// meaning, so it says so in the debug window and answers 0.
float range_sort_value(EvalContext& cx, std::string_view token) {
    if (cx.svc.debug != nullptr)
        cx.svc.debug->debug_line("第 " + std::to_string(cx.st.eval_line) + " 行 指令 [" + std::string(token) +
                                 "] 區間條件排序 不能當作數值，以 0 計算");
    return 0.0f;
}

}  // namespace

void add_flows(ValueTable& t) {
    t.add(64, swing_value);
    t.add(209, mfi_value);
    t.add(186, flow_value<Flow::amount>);
    t.add(91, flow_value<Flow::change>);
    t.add(92, flow_value<Flow::rank>);
    t.add(182, flow_extreme_value<true>);
    t.add(183, flow_extreme_value<false>);
    t.add(187, range_sort_value);
}

}  // namespace strategy::eval
