#include "chart/strategy_marks/light_frame.h"

#include <algorithm>
#include <cmath>

#include "indicators/single.h"

namespace chart::strategy_marks {

int band_colour(Band b) {
    const auto rgb = [](int r, int g, int bl) { return r + 256 * g + 65536 * bl; };
    switch (b) {
    case Band::strong_bull: return rgb(225, 107, 0);
    case Band::strong_bear: return rgb(0, 123, 247);
    case Band::continued_bear: return rgb(0, 128, 255);
    case Band::weak_bull: return rgb(125, 51, 0);
    case Band::weak_bear: return rgb(0, 75, 145);
    }
    return 0;
}

namespace {
long twips(double v) { return std::lround(v); }
bool bull_band(Band b) { return b == Band::strong_bull || b == Band::weak_bull; }
}  // namespace

void LightEngine::draw_band(int i, Band b) {
    if (light_band_on != -1) return;
    const double x = geo.x(i), w = geo.bar_width * 112;
    if (bull_band(b))
        paint.bands.push_back(
            {twips(x), twips(geo.y(bars.low[i]) + 100), twips(x + w), twips(geo.height - 50), band_colour(b)});
    else paint.bands.push_back({twips(x), twips(geo.y(bars.high[i]) - 100), twips(x + w), 100, band_colour(b)});
}

void LightEngine::draw_buy(int i) {
    paint.triangles.push_back({twips(geo.x(i)), twips(geo.y(bars.low[i]) + 150), buy_triangle(last_mark_dir)});
}

void LightEngine::draw_sell(int i) {
    paint.triangles.push_back({twips(geo.x(i)), twips(geo.y(bars.high[i]) - 300), sell_triangle(last_mark_dir)});
}

void LightEngine::counters(const LightBar& b) {
    const float c = bars.close[b.i];
    const float c1 = b.i >= 1 ? bars.close[b.i - 1] : 0.0f;
    const auto f = [](double v) { return static_cast<float>(v); };
    if (c >= b.ma || (c1 >= b.map && c > f(0.99 * b.ma))) ++above_ma_count;
    if (c >= f(1.01 * b.ma)) below_ma_count = 0;
    if (!(c > b.ma && (c1 > b.map || c >= f(1.01 * b.ma)))) ++below_ma_count;
    if (c <= f(0.99 * b.ma)) above_ma_count = 0;
}

void LightEngine::end_of_bar(int i) {
    const auto& bull = run.bull_mark;
    const auto& bear = run.bear_mark;
    const float c = bars.close[i];
    const int bull_prev = i >= 1 ? bull[i - 1] : 0;
    const int bear_prev = i >= 1 ? bear[i - 1] : 0;
    if (bull_prev == 0 && bull[i] > 0) bull_stop = std::min(bars.low[i], static_cast<float>(0.98 * c));
    if (bear_prev == 0 && bear[i] > 0) bear_stop = std::max(bars.high[i], static_cast<float>(1.02 * c));
    if (bull[i] == 0) bull_stop = -1;
    if (bear[i] == 0) bear_stop = 99999;
    if (bear[i] >= 1 && bull[i] == 0) mixed_bull_bar = 0;
    if (bull[i] >= 1 && bear[i] == 0) mixed_bear_bar = 0;
}

float LightMeans::work(Mean kind, int bar) const {
    switch (kind) {
    case Mean::close20: return ind::calc_avg_close(bars_, 20, bar);
    case Mean::qty10: return ind::calc_avg_qty(bars_, 10, bar);
    case Mean::qty20: return ind::calc_avg_qty(bars_, 20, bar);
    case Mean::qty50: return ind::calc_avg_qty(bars_, 50, bar);
    case Mean::qty60: return ind::calc_avg_qty(bars_, 60, bar);
    case Mean::ema20: return ind::calc_ema_close(bars_, bar, 20);
    }
    return 0;
}

void LightMeans::keep(int from, int to) {
    first_ = std::max(from, 0);
    last_ = std::min(to, bars_.close.rows - 1);
    for (Memo* m : {&close20_, &qty10_, &qty20_, &qty50_, &qty60_, &ema20_}) *m = Memo{};
}

// calc_avg_qty(bars, n, bar) of every kept bar at once. The function adds
// the window's volumes one by one in single precision; where they are whole
// numbers of at least 0 summing to at most 2^24, every such sum is exact, so
// that the window's sum carried from bar to bar (exact in double) is the sum
// it forms, and the mean the one it gives. Other windows are worked by it.
void LightMeans::volume_means(Memo& m, int n) const {
    const ind::SeriesColumn& vol = bars_.volume;
    const auto whole = [](float x) { return x >= 0 && x <= 0x1p24f && x == std::floor(x); };
    double sum = 0;  // of the window's whole volumes
    int others = 0;  // the window's other volumes
    const auto take = [&](int r, int sign) {
        const float x = vol[r];
        if (whole(x)) sum += sign * double(x);
        else others += sign;
    };
    const int last = std::min(last_, vol.rows - 1);
    for (int r = std::max(first_ - n, 0); r < first_; ++r) take(r, 1);
    for (int bar = first_; bar <= last; ++bar) {
        take(bar, 1);
        if (bar - n >= 0) take(bar - n, -1);
        const auto at = static_cast<std::size_t>(bar - first_);
        m.value[at] = others == 0 && sum <= 0x1p24 ? ind::single(sum / n) : ind::calc_avg_qty(bars_, n, bar);
        m.made[at] = 1;
    }
}

float LightMeans::fill(Memo& m, Mean kind, int bar) {
    if (bar < first_ || bar > last_) return work(kind, bar);
    if (m.made.empty()) {
        m.value.resize(static_cast<std::size_t>(last_ - first_ + 1));
        m.made.resize(static_cast<std::size_t>(last_ - first_ + 1));
        switch (kind) {
        case Mean::qty10: volume_means(m, 10); break;
        case Mean::qty20: volume_means(m, 20); break;
        case Mean::qty50: volume_means(m, 50); break;
        case Mean::qty60: volume_means(m, 60); break;
        case Mean::close20:
        case Mean::ema20: break;
        }
    }
    const auto at = static_cast<std::size_t>(bar - first_);
    if (!m.made[at]) {
        m.value[at] = work(kind, bar);
        m.made[at] = 1;
    }
    return m.value[at];
}

LightBar light_bar(LightMeans& means, int i) {
    const ind::ChartBarsView& bars = means.bars();
    LightBar b;
    b.i = i;
    b.q20 = means.avg_qty(20, i);
    b.q60 = means.avg_qty(60, i);
    b.e0 = means.ema_close20(i);
    b.e1 = means.ema_close20(i - 1);
    b.ma = means.avg_close20(i);
    b.map = means.avg_close20(i - 1);
    b.slope = b.map != 0 ? static_cast<float>((double(b.ma) - b.map) / b.map) : 0.0f;
    const float p = bars.close[i - 1];
    if (p != 0) {
        const float o = bars.open[i], h = bars.high[i], l = bars.low[i], c = bars.close[i];
        b.ush = static_cast<float>((c > o ? double(h) - c : double(h) - o) / p);
        b.lsh = static_cast<float>((c > o ? double(o) - l : double(c) - l) / p);
    }
    return b;
}

LightBar light_bar(const ind::ChartBarsView& bars, int i) {
    LightMeans means(bars);
    return light_bar(means, i);
}

void LightEngine::run_light(const std::vector<int>& candle_flags, const LightSteps& steps) {
    last_mark_dir = 0;
    const int last = std::min(end_bar, run.size() - 1);
    // The rules look no further back than 33 bars before the first bar.
    means.keep(first_bar - 40, last);
    last_work = {};
    find_turn_candidates(means, candle_flags, first_bar - 3, last, run);

    above_ma_count = below_ma_count = 0;
    mixed_bull_bar = mixed_bear_bar = 0;
    bull_stop = -1;
    bear_stop = 99999;
    pending_turn = 0;
    const int from = std::max(first_bar - 2, 1);
    // The reference levels start at the first bar's own low and high.
    if (from <= last) {
        bull_ref = bars.low[from];
        bear_ref = bars.high[from];
    }
    for (int i = std::max(first_bar - 2, 0); i <= last; ++i) run.strong_light[i] = run.weak_light[i] = 0;
    const auto call = [this](const LightStep& s, LightBar& b) {
        if (s) s(*this, b);
    };
    for (int i = from; i <= last; ++i) {
        bull_ok = bear_ok = -1;
        LightBar b = light_bar(means, i);
        if (i >= first_bar && i - first_bar < static_cast<int>(vol20_list.size())) vol20_list[i - first_bar] = b.q20;
        counters(b);
        call(steps.persistence, b);
        call(steps.entry_filters, b);
        call(steps.context_review, b);
        call(steps.bands, b);
        if (i >= first_bar) call(steps.marks, b);
        end_of_bar(i);
        last_ma_slope = b.slope;
    }
}

}  // namespace chart::strategy_marks
