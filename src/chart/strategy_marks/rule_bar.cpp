#include "chart/strategy_marks/rule_bar.h"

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

RuleBar::RuleBar(LightEngine& eng, LightBar& bar) : e(eng), b(bar), i(bar.i), cols_(bar_columns(eng.bars)) {}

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

void RuleBar::kd(int n) { e.work_kd(e.sig_rows, cols_, i, n); }
void RuleBar::cci() {
    // The run's bars from the first's window on (a bar before works alone).
    if (!e.cci9) e.cci9.emplace(cols_, 9, i - 10, e.end_bar);
    (*e.cci9)(e.sig_rows, i);
}
void RuleBar::dif() { calc_work_ma_diff(e.sig_rows, cols_, i, 6, 6, 9); }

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
