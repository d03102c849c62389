#include "chart/strategy_marks/light_frame.h"

#include <algorithm>
#include <cmath>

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

template <class F>
float LightMeans::memo(Memo& m, int bar, F&& work) {
    const int rows = bars_.close.rows;
    if (bar < 0 || bar >= rows) return work();
    const auto i = static_cast<std::size_t>(bar);
    if (m.made.empty()) {
        m.value.resize(static_cast<std::size_t>(rows));
        m.made.resize(static_cast<std::size_t>(rows));
    }
    if (!m.made[i]) {
        m.value[i] = work();
        m.made[i] = 1;
    }
    return m.value[i];
}

float LightMeans::avg_close20(int bar) {
    return memo(close20_, bar, [&] { return ind::calc_avg_close(bars_, 20, bar); });
}

float LightMeans::avg_qty(int n, int bar) {
    const auto work = [&] { return ind::calc_avg_qty(bars_, n, bar); };
    switch (n) {
    case 20: return memo(qty20_, bar, work);
    case 50: return memo(qty50_, bar, work);
    case 60: return memo(qty60_, bar, work);
    default: return work();
    }
}

float LightMeans::ema_close20(int bar) {
    return memo(ema20_, bar, [&] { return ind::calc_ema_close(bars_, bar, 20); });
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
    find_turn_candidates(bars, candle_flags, first_bar - 3, last, run);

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
