// The traffic light's short-term marks of a visible bar: buy and sell
// triangles on breakouts that pass the volume, KD, CCI, average and
// resistance filters, the star confirming the previous bar's exhaustion
// sign, and the warning where a signal runs into the 20-bar mean.

#include <algorithm>
#include <cmath>

#include "chart/strategy_marks/light_rules.h"
#include "chart/strategy_marks/rule_bar.h"

namespace chart::strategy_marks {

namespace {

constexpr int kMagenta = 0xFF00FF;
constexpr int kWhite = 0xFFFFFF;

struct Range {
    float hi, lo;
};
Range range_of(std::initializer_list<float> v) { return {std::max(v), std::min(v)}; }
float pct(double a, double b) { return RuleBar::div(a * 100.0, b); }

class Marks {
public:
    Marks(RuleBar& r, LightMarks& m) : r_(r), m_(m), row_(r.i - r.e.first_bar) {}

    void run();

private:
    const std::array<float, 3>& kjd(int back) const { return m_.kjd_list.at(list_row(back)); }
    float J(int back) const { return kjd(back)[1]; }
    float D(int back) const { return kjd(back)[2]; }
    float cci(int back) const { return m_.cci_list.at(list_row(back)); }
    float vol20(int back) const { return r_.e.vol20_list.at(list_row(back)); }
    std::size_t list_row(int back) const {
        if (row_ - back < 0 || row_ - back >= static_cast<int>(m_.cci_list.size())) throw NotMet{};
        return static_cast<std::size_t>(row_ - back);
    }
    bool buy_candidate() const;
    bool sell_candidate() const;
    bool first_filter(bool buy) const;
    void ceilings(bool& buy, bool& sell) const;
    void print(double y, const char* glyph, int colour) {
        r_.e.paint.triangles.push_back({std::lround(r_.e.geo.x(r_.i) - 40), std::lround(y), glyph, colour});
    }

    RuleBar& r_;
    LightMarks& m_;
    const int row_;
    float day_ = 0;
};

bool Marks::buy_candidate() const {
    const RuleBar& r = r_;
    const float c = r.C();
    const auto breaks = [&](Range g, bool extra) {
        return pct(double(g.hi) - g.lo, g.lo) >= f32(1.5) || pct(double(c) - g.lo, g.lo) >= 2 || extra;
    };
    // The tests run in order until one sets the candidate: a test whose
    // condition holds but whose spread and rise are too small passes on.
    if (c > r.O(1) && c > r.C(1) && c > r.O(2) && c > r.C(2) && c > r.O(3) && c > r.C(3) &&
        breaks(range_of({r.O(1), r.O(2), r.O(3), r.C(1), r.C(2), r.C(3)}), false))
        return true;
    if (c > r.H(1) && c > r.H(2) && breaks(range_of({r.H(1), r.H(2), r.L(3), r.L(1)}), false)) return true;
    return c > r.H(2) && c > r.H(3) &&
           breaks(range_of({r.H(2), r.H(3), r.L(2), r.L(3)}), c > r.H(1) && c > r.H(2) && c > r.H(3) && c > r.H(4));
}

bool Marks::sell_candidate() const {
    const RuleBar& r = r_;
    const float c = r.C();
    const auto breaks = [&](Range g, bool extra) {
        return pct(double(g.hi) - g.lo, g.lo) >= f32(1.5) || pct(double(g.hi) - c, c) >= 2 || extra;
    };
    if (c < r.O(1) && c < r.C(1) && c < r.O(2) && c < r.C(2) && c < r.O(3) && c < r.C(3) &&
        breaks(range_of({r.O(1), r.O(2), r.O(3), r.C(1), r.C(2), r.C(3)}), false))
        return true;
    if (c < r.L(1) && c < r.L(2) && breaks(range_of({r.H(1), r.H(2), r.L(3), r.L(1)}), false)) return true;
    return c < r.L(2) && c < r.L(3) &&
           breaks(range_of({r.H(2), r.H(3), r.L(2), r.L(3)}), c < r.L(1) && c < r.L(2) && c < r.L(3) && c < r.L(4));
}

bool Marks::first_filter(bool buy) const {
    const RuleBar& r = r_;
    const LightBar& b = r.b;
    const float v = r.V(), c = r.C(), q20 = b.q20, slope = b.slope;
    const float ps = r.e.last_ma_slope;
    const float j = J(0), cc = cci(0);
    if (buy) {
        const bool quiet = r.e.below_ma_count < 15;
        return day_ > 1 && (slope > f32(-0.008) || c > r.H(1)) && (v > f32(0.66 * q20) || quiet) &&
               (day_ > f32(1.5) || quiet) && (j >= J(1) - 5 || v > f32(0.5 * q20)) &&
               (cc < 80 || c > b.ma || day_ > f32(1.5) || r.H() < f32(0.975 * b.ma)) &&
               ((c > r.C(1) && c > r.C(2) && c > r.C(3)) || slope > f32(-0.01) || quiet) &&
               (ps > f32(-0.002) || v > f32(0.6 * q20));
    }
    const bool quiet = r.e.above_ma_count < 15;
    return day_ < -1 && (slope < f32(0.008) || c < r.L(1)) && (v > f32(0.66 * q20) || quiet) &&
           (day_ < f32(-1.5) || quiet) && (j <= J(1) + 5 || v > f32(0.5 * q20)) &&
           (cc > 20 || c < b.ma || day_ < f32(-1.5) || r.L() > f32(1.025 * b.ma)) &&
           ((c < r.C(1) && c < r.C(2) && c < r.C(3)) || slope < f32(0.01) || quiet) &&
           (ps < f32(0.002) || v > f32(0.6 * q20));
}

// Steps 7 to 9: resistance after a KD surge, a volume spike's range and a
// long shadow's range.
void Marks::ceilings(bool& buy, bool& sell) const {
    const RuleBar& r = r_;
    const int i = r.i;
    const float v = r.V(), h = r.H(), l = r.L();
    if (i > r.e.first_bar + 10) {
        if (buy) {
            float g = J(2) - D(2), hh = r.H(2);
            for (int k = 2; k <= 7; ++k) g = std::max(g, J(k) - D(k)), hh = std::max(hh, r.H(k));
            if (g >= 40 && h < hh) buy = false;
        }
        if (sell) {
            float g = J(2) - D(2), ll = r.L(2);
            for (int k = 2; k <= 7; ++k) g = std::min(g, J(k) - D(k));
            for (int k = 2; k <= 8; ++k) ll = std::min(ll, r.L(k));
            if (g <= -40 && l > ll) sell = false;
        }
    }
    const auto spike = [&](bool high_j) {
        for (int k = 1; k <= 15; ++k)
            if (r.V(k) >= f32(2.5 * vol20(k)) && (high_j ? J(k) >= 60 : J(k) <= 40)) return k;
        return 0;
    };
    if (buy) {
        if (const int k = spike(true)) {
            bool held = true;
            for (int t = k - 1; t >= 0; --t) held = held && !(r.H(t) > r.H(k));
            if (held && v <= f32(0.5 * r.V(k)) && h >= f32(0.98 * r.L(k))) buy = false;
        }
    }
    if (sell) {
        if (const int k = spike(false)) {
            bool held = true;
            for (int t = k - 1; t >= 0; --t) held = held && !(r.L(t) < r.L(k));
            if (held && v <= f32(0.5 * r.V(k)) && l <= f32(1.02 * r.H(k))) sell = false;
        }
    }
    if (buy) {
        for (int k = 2; k <= 10; ++k) {
            if (RuleBar::div(double(r.H(k)) - r.C(k), r.C(k + 1)) < f32(0.045)) continue;
            bool held = true;
            for (int t = k - 1; t >= 1; --t) held = held && !(r.C(t) > r.H(k));
            if (held && h < r.H(k) && h > f32(0.98 * r.C(k))) buy = false;
            break;
        }
    }
    if (sell) {
        for (int k = 2; k <= 10; ++k) {
            if (RuleBar::div(double(r.C(k)) - r.L(k), r.C(k + 1)) < f32(0.045)) continue;
            bool held = true;
            for (int t = k - 1; t >= 1; --t) held = held && !(r.C(t) < r.L(k));
            if (held && l > r.L(k) && l < f32(1.02 * r.C(k))) sell = false;
            break;
        }
        if (sell && v < f32(0.6 * r.b.q20) && r.C() > r.b.ma) sell = false;
    }
}

void Marks::run() {
    RuleBar& r = r_;
    const LightBar& b = r.b;
    const float o = r.O(), h = r.H(), l = r.L(), c = r.C(), c1 = r.C(1), v = r.V();
    day_ = pct(double(c) - c1, c);
    const float top = c > o ? c : o, bottom = c > o ? o : c;
    const float top_pct = pct(double(h) - top, c1), bottom_pct = pct(double(bottom) - l, c1);

    // The KD of a bar too early for its window leaves nothing to judge.
    if (r.i < 18) throw NotMet{};
    r.kd(9);
    const float K = r.e.sig_rows[kKdRow].val1, J0 = r.J(0), D0 = r.e.sig_rows[kKdRow].val3;
    m_.kjd_list.at(list_row(0)) = {K, J0, D0};
    r.cci();
    m_.cci_list.at(list_row(0)) = r.CCI(0);

    bool buy = buy_candidate();
    bool sell = sell_candidate();
    if (buy) buy = first_filter(true);
    if (sell) sell = first_filter(false);
    const float cc = cci(0);
    if (buy) {
        const bool climb = b.slope <= f32(0.002) && r.C(2) > r.O(2) && r.C(1) > r.O(1) && c > o && r.V(2) < r.V(1) &&
                           r.V(1) < v && cc >= 80;
        if (c < o || climb || (J0 < J(1) && cc < cci(1) && cc >= 80)) buy = false;
    }
    if (sell) {
        const bool slide = b.slope >= f32(-0.002) && r.C(2) < r.O(2) && r.C(1) < r.O(1) && c < o && r.V(2) < r.V(1) &&
                           r.V(1) < v && cc <= 20;
        if (c > o || slide || (J0 > J(1) && cc > cci(1) && cc <= 20)) sell = false;
    }
    ceilings(buy, sell);

    const LightGeometry& g = r.e.geo;
    const double above = g.y(h) - 300, below = g.y(l) + 150;
    if (m_.star_pending == -1 && o > c) print(above, "★", kMagenta);
    if (m_.star_pending == 1 && o < c) print(below, "★", kMagenta);
    m_.star_pending = 0;
    if ((top_pct >= f32(4.7) && v >= 2 * b.q20) || (J0 - D0 >= 55 && J0 > 90)) m_.star_pending = -1;
    if ((bottom_pct >= f32(4.7) && v >= 2 * b.q20) || (D0 - J0 >= 55 && J0 < 10)) m_.star_pending = 1;

    const float drift = RuleBar::div((double(b.ma) - b.map) * 10000.0, b.ma);
    const bool busy = v >= f32(0.5 * b.q20);
    int& dir = r.e.last_mark_dir;
    if (buy && (drift > -20 || busy)) print(below, buy_triangle(dir).c_str(), kWhite);
    if (sell && (drift < 20 || busy)) print(above, sell_triangle(dir).c_str(), kWhite);

    const float ps = r.e.last_ma_slope, ma = b.ma;
    if (buy && ps <= f32(-0.004) && r.e.below_ma_count >= 15 && f32(0.95 * ma) < c && c < f32(1.01 * ma) &&
        (h > ma || RuleBar::div(double(ma) - h, ma) < f32(0.01)))
        print(below, "※", kMagenta);
    if (sell && ps >= f32(0.004) && r.e.above_ma_count >= 15 && f32(0.99 * ma) < c && c < f32(1.05 * ma) &&
        (l < ma || RuleBar::div(double(l) - ma, ma) < f32(0.01)))
        print(above, "※", kMagenta);
}

}  // namespace

void draw_light_marks(LightEngine& e, LightBar& b, LightMarks& m) {
    // The exhaustion sign belongs to this drawing's bars only.
    if (b.i == e.first_bar) m.star_pending = 0;
    RuleBar r(e, b);
    Marks marks(r, m);
    rule([&] { marks.run(); });
}

LightSteps light_rule_steps(LightMarks& m) {
    LightSteps s;
    s.persistence = light_persistence;
    s.entry_filters = light_entry_filters;
    s.context_review = light_context_review;
    s.bands = light_bands;
    s.marks = [&m](LightEngine& e, LightBar& b) { draw_light_marks(e, b, m); };
    return s;
}

}  // namespace chart::strategy_marks
