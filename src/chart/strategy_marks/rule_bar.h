#pragma once
// What a rule of the traffic light's second pass sees of its bar: the bar and
// its predecessors, the marks and lights of the run, the 20-bar means and the
// work rows. Reading a bar before bar 0 (or past the series) and dividing by
// zero throw `NotMet`; `rule` runs one rule and treats that as "not met".

#include "chart/strategy_marks/light_frame.h"

namespace chart::strategy_marks {

struct NotMet {};

template <class F>
void rule(F&& f) {
    try {
        f();
    } catch (const NotMet&) {}
}

// The first bar k from `from` down to `to` meeting `pred`, or -1.
template <class F>
int first_back(int from, int to, F&& pred) {
    for (int k = from; k >= to; --k)
        if (pred(k)) return k;
    return -1;
}

inline float f32(double v) { return static_cast<float>(v); }

ind::BarColumns bar_columns(const ind::ChartBarsView& v);

class RuleBar {
public:
    RuleBar(LightEngine& e, LightBar& b);

    LightEngine& e;
    LightBar& b;
    const int i;

    float Ok(int k) const { return cell(e.bars.open, k); }
    float Hk(int k) const { return cell(e.bars.high, k); }
    float Lk(int k) const { return cell(e.bars.low, k); }
    float Ck(int k) const { return cell(e.bars.close, k); }
    float Vk(int k) const { return cell(e.bars.volume, k); }
    // Bar i - t.
    float O(int t = 0) const { return Ok(i - t); }
    float H(int t = 0) const { return Hk(i - t); }
    float L(int t = 0) const { return Lk(i - t); }
    float C(int t = 0) const { return Ck(i - t); }
    float V(int t = 0) const { return Vk(i - t); }
    float P() const { return C(1); }
    float chg() const { return div(double(C()) - C(1), C(1)); }
    // a / b rounded to single; b = 0 throws.
    static float div(double a, double bv) {
        if (bv == 0) throw NotMet{};
        return f32(a / bv);
    }
    float ma20(int k) const;
    float q20k(int k) const;
    float q60k(int k) const;
    float upper_pct() const;
    float lower_pct() const;

    // Cells of the run for bar i - t.
    int& bull(int t = 0) { return at(e.run.bull_mark, i - t); }
    int& bear(int t = 0) { return at(e.run.bear_mark, i - t); }
    int& ts(int t = 0) { return at(e.run.turn_state, i - t); }
    int& strong(int t = 0) { return at(e.run.strong_light, i - t); }
    int& weak(int t = 0) { return at(e.run.weak_light, i - t); }

    // The work series of bar i and what they leave: J of bar i - t after
    // kd(n), CCI of bar i - t after cci(), DIF of bar i - t after dif().
    void kd(int n);
    void cci();
    void dif();
    float J(int t) const { return row(kKdRow - t).val2; }
    float CCI(int t) const { return row(kCciRow - t).val3; }
    float DIF(int t) const { return row(kMaDiffRow - t).val1; }

    // "never rises" (falls): each MA20(k), k = from..to, at most (at least)
    // the one before it.
    bool ma_never_rises(int from, int to) const;
    bool ma_never_falls(int from, int to) const;

private:
    static float cell(const ind::SeriesColumn& c, int k) {
        if (k < 0 || k >= c.rows) throw NotMet{};
        return c[k];
    }
    static int& at(std::vector<int>& v, int k) {
        if (k < 0 || k >= static_cast<int>(v.size())) throw NotMet{};
        return v[static_cast<std::size_t>(k)];
    }
    const sig_row& row(int r) const {
        if (r < 0 || r >= kSigRows) throw NotMet{};
        return e.sig_rows[static_cast<std::size_t>(r)];
    }
    // Runs `work` unless the rules' last work call was this one.
    template <class F>
    void work(LightEngine::Routine routine, int n, F&& f) {
        const LightEngine::WorkCall call{routine, i, n};
        if (e.last_work == call) return;
        e.last_work = {};
        f();
        e.last_work = call;
    }
    ind::BarColumns cols_;
};

}  // namespace chart::strategy_marks
