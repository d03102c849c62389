#include "strategy/eval/average_crosses.h"

#include <optional>

#include "common/numbers.h"
#include "strategy/eval/averages.h"
#include "strategy/eval/frame.h"

namespace strategy::eval {

namespace F = script::field;

namespace {

using Average = float (*)(const BarStore&, int, int, int);

bool cross(EvalState& st, const BarStore& bars, int p, int k, int l1, int l2, Average avg) {
    const float a = avg(bars, p, k, l1), b = avg(bars, p, k, l2);
    const float a0 = avg(bars, p, k + 1, l1), b0 = avg(bars, p, k + 1, l2);
    st.cross_dir = 0;
    if (a0 == b0 && a == b) return false;
    if (a0 > b0 && a < b) {
        st.cross_dir = -1;
        return true;
    }
    if (a0 < b0 && a > b) {
        st.cross_dir = 1;
        return true;
    }
    if (a0 != b0) return false;
    st.cross_dir = a > b ? 1 : -1;
    return true;
}

// The average at bar k and a bar earlier, when both are made of the stock's
// bars and the earlier one is not 0.
struct Pair {
    float now, before;
};

std::optional<Pair> pair_of(const BarStore& bars, int p, int k, int n, Average avg, int extra_bars) {
    if (n < 1 || bars.series(p).count < n + k + 1 + extra_bars) return std::nullopt;
    const Pair v{avg(bars, p, k, n), avg(bars, p, k + 1, n)};
    if (v.before == 0) return std::nullopt;
    return v;
}

constexpr int kSmaExtra = 0, kEmaExtra = 20;  // bars before the window that the average reads

int trend_of(const std::optional<Pair>& v) {
    if (!v) return 0;
    return v->now > v->before ? 1 : v->now < v->before ? -1 : 0;
}
float slope_of(const std::optional<Pair>& v) {
    return v ? static_cast<float>(common::single((double(v->now) - v->before) / v->before * 10000)) : 0.0f;
}
float step_of(const std::optional<Pair>& v) {
    return v ? static_cast<float>(common::single(double(v->now) - v->before)) : 0.0f;
}

float cross_value(EvalContext& cx, std::string_view token) {
    Frame f = open_frame(cx.st, token);
    const int l1 = fixed_field(f, cx.st, token, F::length);
    const int l2 = fixed_field(f, cx.st, token, F::second_length);
    if (f.no_data) {
        cx.st.cross_dir = 0;
        return 0.0f;
    }
    const bool exponential = script::Token(token).char_of(F::ema_cross_flag) == '1';
    const bool crossed =
        exponential ? ema_cross(cx.st, cx.bars, f.p, f.k, l1, l2) : sma_cross(cx.st, cx.bars, f.p, f.k, l1, l2);
    return crossed ? 1.0f : 0.0f;
}

float cross_state_value(EvalContext& cx, std::string_view token) {
    Frame f = open_frame(cx.st, token);
    const int l1 = fixed_field(f, cx.st, token, F::length);
    const int l2 = fixed_field(f, cx.st, token, F::second_length);
    if (f.no_data) return 0.0f;
    return static_cast<float>(sma_cross_state(cx.bars, f.p, f.k, l1, l2));
}

}  // namespace

bool sma_cross(EvalState& st, const BarStore& bars, int p, int k, int l1, int l2) {
    return cross(st, bars, p, k, l1, l2, calc_sma);
}
bool ema_cross(EvalState& st, const BarStore& bars, int p, int k, int l1, int l2) {
    return cross(st, bars, p, k, l1, l2, calc_ema);
}

int sma_cross_state(const BarStore& bars, int p, int k, int l1, int l2) {
    const float a = calc_sma(bars, p, k, l1), b = calc_sma(bars, p, k, l2);
    return a > b ? 1 : a < b ? -1 : 0;
}

int sma_trend(const BarStore& bars, int p, int k, int n) {
    return trend_of(pair_of(bars, p, k, n, calc_sma, kSmaExtra));
}
int ema_trend(const BarStore& bars, int p, int k, int n) {
    return trend_of(pair_of(bars, p, k, n, calc_ema, kEmaExtra));
}
float sma_slope(const BarStore& bars, int p, int k, int n) {
    return slope_of(pair_of(bars, p, k, n, calc_sma, kSmaExtra));
}
float ema_slope(const BarStore& bars, int p, int k, int n) {
    return slope_of(pair_of(bars, p, k, n, calc_ema, kEmaExtra));
}
float sma_step(const BarStore& bars, int p, int k, int n) {
    return step_of(pair_of(bars, p, k, n, calc_sma, kSmaExtra));
}
float ema_step(const BarStore& bars, int p, int k, int n) {
    return step_of(pair_of(bars, p, k, n, calc_ema, kEmaExtra));
}

void add_average_crosses(ValueTable& t) {
    t.add(61, cross_value);
    t.add(246, cross_state_value);
}

}  // namespace strategy::eval
