#include "strategy/eval/averages.h"

#include <algorithm>
#include <vector>

#include "common/numbers.h"
#include "indicators/chart_math.h"
#include "indicators/sma.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/frame.h"

namespace strategy::eval {

namespace F = script::field;

namespace {

// The target position; EvalError beyond the window.
int target_of(int k) {
    const int t = kNewest - k;
    if (t < 0 || t > kNewest) throw EvalError(EvalError::subscript, "K線位置超出範圍");
    return t;
}

float avg_volume_value(EvalContext& cx, std::string_view token) {
    Frame f = open_frame(cx.st, token);
    const int n = single_field(f, cx.st, token, true, false);
    if (f.no_data) return 0.0f;
    return static_cast<float>(calc_avg_volume(cx.bars, f.p, f.k, n));
}

float avg_price_value(EvalContext& cx, std::string_view token) {
    Frame f = open_frame(cx.st, token);
    const int n = single_field(f, cx.st, token, false, true);
    if (f.no_data) return 0.0f;
    const bool exponential = script::Token(token).char_of(F::ema_flag) == '1';
    return exponential ? calc_ema(cx.bars, f.p, f.k, n) : calc_sma(cx.bars, f.p, f.k, n);
}

float spread_value(EvalContext& cx, std::string_view token) {
    Frame f = open_frame(cx.st, token);
    int lengths[4];
    constexpr script::FieldSpec kLengths[4]{F::length, F::second_length, F::third_length, F::fourth_length};
    for (int i = 0; i < 4; ++i) lengths[i] = fixed_field(f, cx.st, token, kLengths[i]);
    if (f.no_data) return -1.0f;
    return average_spread(cx.bars, f.p, f.k, lengths, !token.empty() && token.back() == 'E');
}

}  // namespace

double calc_avg_volume(const BarStore& bars, int p, int k, int n) {
    const PeriodSeries s = bars.series(p);
    const int t = target_of(k);
    if (s.count < n + k || n <= 0) return 0;
    return ind::mean_of_whole_sums(s.volume, t, n);
}

float calc_sma(const BarStore& bars, int p, int k, int n) {
    const PeriodSeries s = bars.series(p);
    const int t = target_of(k);
    if (s.count < n + k || n < 1) return 0.0f;
    ind::SmaParams params;
    params.n = n;
    params.lowest = t - n + 1;
    return ind::sma(s.close, t, t, params).front();
}

float calc_ema(const BarStore& bars, int p, int k, int n) {
    const PeriodSeries s = bars.series(p);
    const int t = target_of(k);
    if (s.count < n + k + 20 || n < 1) return 0.0f;
    return ind::calc_ema_close(
        ind::bars_view(ind::BarColumns{s.open, s.high, s.low, s.close, s.change, s.volume}, kNewest), t, n,
        0);  // the count check above keeps the seed inside the loaded bars
}

float average_spread(const BarStore& bars, int p, int k, const int (&lengths)[4], bool exponential) {
    std::vector<float> averages;
    for (int n : lengths) {
        if (n >= 1) averages.push_back(exponential ? calc_ema(bars, p, k, n) : calc_sma(bars, p, k, n));
    }
    // No average, or one the bars cannot give (0): -1, never a spread (a
    // spread is at least 0, and 0 is the tightest tangle). The screening
    // language answers the same.
    if (averages.empty()) return -1.0f;
    const auto [lo, hi] = std::minmax_element(averages.begin(), averages.end());
    if (!(*lo > 0)) return -1.0f;
    return static_cast<float>(common::single((double(*hi) - *lo) / *lo * 100));
}

void add_averages(ValueTable& t) {
    t.add(59, avg_volume_value);
    t.add(60, avg_price_value);
    t.add(327, spread_value);
}

}  // namespace strategy::eval
