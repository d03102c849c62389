#include "chart/strategy_marks/rule_bar.h"

#include <algorithm>

namespace chart::strategy_marks {

ind::BarColumns bar_columns(const ind::ChartBarsView& v) {
    const auto span = [](const ind::SeriesColumn& c) {
        return std::span<const float>(c.data, static_cast<std::size_t>(c.rows));
    };
    ind::BarColumns b;
    b.open = span(v.open);
    b.high = span(v.high);
    b.low = span(v.low);
    b.close = span(v.close);
    b.volume = span(v.volume);
    return b;
}

namespace {

// The columns' rows up to the run's end bar. The work routines read no row
// past the bar they work, so that they work these as the whole columns; the
// run's stochastic values are made of these rows alone.
ind::BarColumns run_columns(const LightEngine& e) {
    ind::BarColumns c = bar_columns(e.bars);
    const auto rows = static_cast<std::size_t>(std::clamp(e.end_bar + 1, 0, c.size()));
    for (std::span<const float>* s : {&c.open, &c.high, &c.low, &c.close, &c.volume}) *s = s->first(rows);
    return c;
}

}  // namespace

RuleBar::RuleBar(LightEngine& eng, LightBar& bar) : e(eng), b(bar), i(bar.i), cols_(run_columns(eng)) {}

float RuleBar::ma20(int k) const {
    Ck(k);
    return e.means.avg_close20(k);
}
float RuleBar::q20k(int k) const {
    Vk(k);
    return e.means.avg_qty(20, k);
}
float RuleBar::q60k(int k) const {
    Vk(k);
    return e.means.avg_qty(60, k);
}
float RuleBar::upper_pct() const {
    if (C(1) == 0) throw NotMet{};
    return ind::calc_upper_shadow(e.bars, i);
}
float RuleBar::lower_pct() const {
    if (C(1) == 0) throw NotMet{};
    return ind::calc_lower_shadow(e.bars, i);
}

void RuleBar::kd(int n) {
    work(LightEngine::Routine::kd, n, [&] { e.work_kd(e.sig_rows, cols_, i, n); });
}
void RuleBar::cci() {
    work(LightEngine::Routine::cci, 9, [&] {
        // The run's bars from the first's window on (a bar before works alone).
        if (!e.cci9) e.cci9.emplace(cols_, 9, i - 10, e.end_bar);
        (*e.cci9)(e.sig_rows, i);
    });
}
void RuleBar::dif() {
    work(LightEngine::Routine::dif, 6, [&] { calc_work_ma_diff(e.sig_rows, cols_, i, 6, 6, 9); });
}

bool RuleBar::ma_never_rises(int from, int to) const {
    for (int k = from + 1; k <= to; ++k)
        if (ma20(k) > ma20(k - 1)) return false;
    return true;
}
bool RuleBar::ma_never_falls(int from, int to) const {
    for (int k = from + 1; k <= to; ++k)
        if (ma20(k) < ma20(k - 1)) return false;
    return true;
}

}  // namespace chart::strategy_marks
