// Second pass, last group: which lights are painted and recorded, and the
// buy and sell triangles at the first bar of a strong light.

#include "chart/strategy_marks/light_rules.h"
#include "chart/strategy_marks/rule_bar.h"

namespace chart::strategy_marks {

namespace {

bool bullish(int cell) { return cell == 8 || cell == 1; }
bool bearish(int cell) { return cell == 8 || cell == -1; }

void strong_bull(RuleBar& r) {
    r.e.draw_band(r.i, Band::strong_bull);
    r.strong() = add_bull(r.strong());
}
void strong_bear(RuleBar& r) {
    r.e.draw_band(r.i, Band::strong_bear);
    r.strong() = add_bear(r.strong());
}
// A weak light also takes back a strong light of its side from the record.
void weak_bull(RuleBar& r) {
    r.e.draw_band(r.i, Band::weak_bull);
    r.weak() = add_bull(r.weak());
    if (r.strong() == 1) r.strong() = 0;
}
void weak_bear(RuleBar& r) {
    r.e.draw_band(r.i, Band::weak_bear);
    r.weak() = add_bear(r.weak());
    if (r.strong() == -1) r.strong() = 0;
}

// 5.5 to 5.8: weak lights on a bar the earlier groups left empty.
void fill_empty(RuleBar& r) {
    const LightBar& b = r.b;
    const float v = r.V();
    const bool thin = v < f32(0.5 * b.q20) && v < f32(0.5 * b.q60);
    const float ma1 = b.map;
    const auto kd_turn = [&] {
        r.kd(10);
        return r.J(0) - r.J(1);
    };
    rule([&] {
        if ((r.C() > b.ma || b.ma > ma1) && r.e.bull_ok == -1 && r.div(double(r.H()) - r.C(), r.P()) < f32(0.015) &&
            !thin && kd_turn() > 0) {
            weak_bull(r);
            r.bull() = 1;
        }
    });
    if (r.C() > b.ma && r.ts() < 0 && v <= f32(0.5 * b.q20) && v <= f32(0.5 * b.q60)) r.ts() = 1;
    rule([&] {
        if ((r.C() < b.ma || b.ma < ma1) && r.e.bear_ok == -1 && !thin && kd_turn() < 0) {
            weak_bear(r);
            r.bear() = 1;
        }
    });
    rule([&] {
        if (r.bull() != 0 || r.bear() != 0) return;
        const float hc = r.div(double(r.H()) - r.C(), r.P());
        if (hc < f32(0.015) && r.C() > b.ma && r.e.bull_ok == -1) {
            if (kd_turn() > 0) {
                weak_bull(r);
                r.bull() = 1;
            }
        } else if (hc >= f32(0.015) && r.C() < b.ma && r.e.bear_ok == -1 && !thin) {
            if (kd_turn() < 0) {
                weak_bear(r);
                r.bear() = 1;
            }
        }
    });
}

// 5.18 and 5.19: daily bars far from the 20-bar mean.
void distance_rules(RuleBar& r) {
    const LightBar& b = r.b;
    rule([&] {
        if (!(r.div(double(b.ma) - r.C(), r.P()) >= f32(0.085) && r.weak() == -1 && r.strong() != 1)) return;
        const auto a = [&](int t) { return bullish(r.weak(t)) || r.strong(t) == 1 || r.H() <= r.H(t); };
        if (b.lsh < f32(0.035) && a(2) && a(1)) return;
        if ((r.H() > r.H(1) && r.H() > r.H(2)) || b.slope > f32(-0.002)) {
            r.bull() = 1;
            strong_bull(r);
        } else {
            r.bull() = 0;
        }
    });
    rule([&] {
        if (!(r.div(double(r.C()) - b.ma, r.P()) >= f32(0.085) && r.weak() == 1 && r.strong() != -1)) return;
        const auto bb = [&](int t) { return bearish(r.weak(t)) || r.strong(t) == -1 || r.L() >= r.L(t); };
        if (b.ush < f32(0.035) && bb(2) && bb(1)) return;
        if (b.slope >= f32(0.002) && (r.L() >= r.L(1) || r.L() >= r.L(2))) {
            r.bear() = 0;
        } else {
            r.bear() = 1;
            strong_bear(r);
        }
    });
}

void triangles(RuleBar& r) {
    const LightBar& b = r.b;
    const float m = RuleBar::div((double(b.ma) - b.map) * 10000.0, b.ma);
    const float v = r.V();
    rule([&] {
        if (!(r.strong() == 1 && (r.weak(1) < 0 || r.strong(1) < 1 || r.strong(1) == 8 || r.weak(1) == 8) &&
              r.C() > r.C(1) && r.C() > r.O() && (v >= f32(0.5 * b.q20) || m > -30)))
            return;
        r.kd(9);
        const float j0 = r.J(0), j1 = r.J(1);
        r.cci();
        if (j0 >= j1 || r.CCI(0) >= r.CCI(1)) r.e.draw_buy(r.i);
    });
    rule([&] {
        if (!(r.strong() == -1 && (r.weak(1) > 0 || r.strong(1) >= 0) && r.C() < r.O() && r.C() < r.C(1) &&
              (v >= f32(0.5 * b.q20) || m < 20)))
            return;
        r.kd(9);
        const float j0 = r.J(0), j1 = r.J(1);
        r.cci();
        if (j0 <= j1 || r.CCI(0) <= r.CCI(1)) r.e.draw_sell(r.i);
    });
}

}  // namespace

void light_bands(LightEngine& e, LightBar& b) {
    RuleBar r(e, b);
    const float c = r.C();
    if (r.bull() > 0 && c >= e.bull_ref) strong_bull(r);
    rule([&] {
        if (r.bull() > 0 && c < e.bull_ref && c < r.L(1) && c < r.L(2)) r.bull() = 0;
    });
    if (r.bear() > 0 && c <= e.bear_ref) strong_bear(r);
    rule([&] {
        if (r.bear() > 0 && c > e.bear_ref && c > r.H(1) && c > r.H(2)) r.bear() = 0;
    });
    if (r.bear() == 0 && r.bull() == 0 && r.ts() != 9) fill_empty(r);

    const float v = r.V();
    if (bullish(r.ts()) && r.bull() == 0 && r.bear() > 0) {
        e.mixed_bear_bar = r.i;
        weak_bear(r);
    }
    if (bearish(r.ts()) && r.bear() == 0 && r.bull() >= 1) {
        if (v > f32(0.48 * b.q20) || v > f32(0.48 * b.q60)) {
            e.mixed_bull_bar = r.i;
            weak_bull(r);
        } else {
            r.ts() = 0;
        }
    }
    rule([&] {
        const int m = e.mixed_bull_bar;
        if (m < r.i && r.i <= m + 7 && r.bull() >= 1 && c > r.Ck(m) && c > r.Ok(m)) weak_bull(r);
    });
    rule([&] {
        const int m = e.mixed_bear_bar;
        if (m < r.i && r.i <= m + 7 && r.bear() >= 1 && (c >= r.Ck(m) || c >= r.Ok(m))) weak_bear(r);
    });
    rule([&] {
        if (r.bull() == 0 && r.bull(1) > 0 && (c >= r.L(1) || c >= r.L(2))) {
            r.bull() = 1;
            strong_bull(r);
        }
    });
    rule([&] {
        if (r.bear() == 0 && r.bear(1) > 0 && (c <= r.H(1) || c <= r.H(2))) {
            r.bear() = 1;
            strong_bear(r);
        }
    });
    rule([&] {
        if (bearish(r.weak()) && bullish(r.strong(1)) && c > r.C(1)) strong_bull(r);
    });
    rule([&] {
        if (bullish(r.weak()) && bearish(r.strong(1)) && c < r.C(1)) strong_bear(r);
    });
    if (e.period_mode == 1) distance_rules(r);
    rule([&] {
        if (bullish(r.strong(1)) && c > r.L(1) && r.strong() == 0) {
            r.bull() = 1;
            strong_bull(r);
        }
    });
    rule([&] {
        if (bearish(r.strong(1)) && c < r.H(1) && r.strong() == 0) {
            r.bear() = 1;
            strong_bear(r);
        }
    });
    if (r.strong() == 1 && v < f32(0.6 * b.q20) && c < b.ma) r.strong() = 0;
    if (r.strong() == -1 && v < f32(0.6 * b.q20) && c > b.ma) r.strong() = 0;
    rule([&] { triangles(r); });
}

}  // namespace chart::strategy_marks
