// Second pass, first group: breakouts, stops, the persisting bearish light
// and new signals from KD, high-volume shadows and KD divergences.

#include "chart/strategy_marks/light_rules.h"
#include "chart/strategy_marks/rule_bar.h"

namespace chart::strategy_marks {

namespace {

// A new signal resets the run's reference level to the signal bar's own
// low (bull) or high (bear).
void new_bull(RuleBar& r) {
    r.bull() = 1;
    r.e.bull_ref = r.L();
}
void new_bear(RuleBar& r) {
    r.bear() = 1;
    r.e.bear_ref = r.H();
}

void continued_bear(RuleBar& r) {
    r.bear() = 1;
    r.e.draw_band(r.i, Band::continued_bear);
    r.strong() = add_bear(r.strong());
}

// The bearish light of the previous bar continues unless the price breaks out.
void bear_persistence(RuleBar& r) {
    if (r.C() > r.H(1) && r.C() > r.H(2) && r.C() > r.H(3)) {
        r.bear() = 0;
        return;
    }
    const float e0 = r.b.e0;
    const bool strong_rise = (r.L() > r.H(1) && r.C() > e0 && r.C() > r.O()) ||
                             (r.C() > e0 && r.C() > r.H(1) && r.C() > r.H(2)) ||
                             (r.C() > r.H(2) && r.C() > r.H(3) && r.C() > r.H(4));
    if (strong_rise) {
        r.kd(9);
        if (r.J(0) > r.J(1)) r.bear() = 0;
        else continued_bear(r);
        return;
    }
    if (r.e.sensitive && r.O() < r.C() && r.C() > r.H(1)) r.bear() = 0;
    else if (r.bear() == 0) continued_bear(r);
}

void kd_bull(RuleBar& r) {
    if (!(r.C() > r.C(1) && r.bull() == 0)) return;
    r.kd(9);
    const float d = f32(double(r.ma20(r.i - 1)) - r.ma20(r.i - 2));
    const float j0 = r.J(0), j1 = r.J(1), j2 = r.J(2);
    bool sig = false;
    if (d > 0) sig = j0 > j1 && (j0 <= 10 || j1 <= 10 || j2 <= 10);
    if (d < 0) sig = r.chg() >= f32(0.005) && j0 > j1 && (j0 <= -7 || j1 <= -7);
    if (!sig) return;
    const float v = r.V(), q20 = r.b.q20, q60 = r.b.q60;
    if (r.C() != r.H() && r.L() < r.H(1) && !(v > f32(0.5 * r.V(1)) && v > f32(0.5 * r.V(2)))) r.ts() = 1;
    else if (v < f32(0.5 * q20) && v < f32(0.5 * q60) && r.C() != r.H()) r.ts() = 1;
    else new_bull(r);
}

void kd_bear(RuleBar& r) {
    if (!(r.C() < r.C(1) && r.bear() == 0)) return;
    r.kd(9);
    const float d = f32(double(r.ma20(r.i - 1)) - r.ma20(r.i - 2));
    const float j0 = r.J(0), j1 = r.J(1), j2 = r.J(2);
    bool sig = false;
    if (d > 0) sig = j0 < j1 && (j0 >= 107 || j1 >= 107) && r.chg() <= f32(-0.005);
    if (d < 0) sig = j0 < j1 && (j0 >= 90 || j1 >= 90 || j2 >= 90);
    if (!sig) return;
    if (r.V() < f32(0.5 * r.b.q20) && r.V() < f32(0.5 * r.b.q60) && r.C() != r.L()) r.ts() = -1;
    else new_bear(r);
}

void bull_divergence(RuleBar& r) {
    if (!(r.bull() == 0 && r.C() >= r.C(1) && r.C() >= r.O())) return;
    const float l = r.L();
    const bool above = l > r.L(1) || l > r.L(2) || l > r.L(3) || l > r.L(4);
    if (above) {
        const float l1 = r.L(1);
        if (!(l1 <= r.L(2) && l1 <= r.L(3) && l1 <= r.L(4) && l1 <= r.L(5))) return;
        r.kd(9);
        if (!(r.J(1) <= 20 || r.J(0) <= 20)) return;
        const int k = ind::find_swing_low(r.e.bars, r.i);
        if (!(l1 <= r.L(k) && r.J(k) < r.J(1))) return;
    } else {
        r.kd(9);
        if (!(r.J(0) <= 20 || r.J(1) <= 20)) return;
        const int k = ind::find_swing_low(r.e.bars, r.i);
        if (!(r.J(k) < r.J(0) && r.J(k) < r.J(1) && l <= r.L(k))) return;
    }
    const bool g = l < r.H(1);
    const bool b = r.V() > f32(0.5 * r.V(2));
    if (!(r.C() == r.H() || !g || (b && r.V() > f32(0.5 * r.V(1))))) return;
    if (r.J(0) > r.J(1)) new_bull(r);
    else r.e.pending_turn = 1;
}

void bear_divergence(RuleBar& r) {
    const float q20 = r.b.q20, q60 = r.b.q60;
    if (!(r.bear() == 0 && !(r.C() > r.O() || r.C() > r.C(1) || (r.V() < f32(0.5 * q20) && r.V() < f32(0.5 * q60)))))
        return;
    const float h = r.H();
    const bool below = h < r.H(1) || h < r.H(2) || h < r.H(3) || h < r.H(4);
    if (below) {
        const float h1 = r.H(1);
        if (!(h1 >= r.H(2) && h1 >= r.H(3) && h1 >= r.H(4) && h1 >= r.H(5))) return;
        r.kd(9);
        if (!(r.J(1) >= 80 || r.J(0) >= 80)) return;
        const int k = ind::find_swing_high(r.e.bars, r.i);
        const float v1 = r.V(1);
        if (!(h1 >= r.H(k) && r.J(k) > r.J(1))) return;
        if (v1 > r.V(k) && v1 > r.V(k + 1) && v1 > r.V(k + 2)) return;
        const bool ok = r.V() > f32(0.4 * v1) || r.div(double(r.C(1)) - r.O(1), r.C(2)) < f32(0.025) ||
                        (v1 < f32(2 * q20) && v1 < f32(2 * q60)) || r.C() == r.C(1);
        if (!ok) return;
    } else {
        r.kd(9);
        if (!(r.J(0) >= 80 || r.J(1) >= 80)) return;
        const int k = ind::find_swing_high(r.e.bars, r.i);
        if (!(r.J(k) > r.J(0) && r.J(k) > r.J(1) && h >= r.H(k))) return;
        if (r.V() > r.V(k) && r.V() > r.V(k + 1) && r.V() > r.V(k + 2)) return;
    }
    if (r.J(0) >= r.J(1)) r.e.pending_turn = -1;
    else new_bear(r);
}

}  // namespace

void light_persistence(LightEngine& e, LightBar& b) {
    RuleBar r(e, b);
    rule([&] {
        if (r.C() > r.H(1) && r.C() > r.H(2) && r.bull() == 0) r.bull() = 1;
    });
    rule([&] {
        if (r.C() < r.L(1) && r.C() < r.L(2) && r.bear() == 0) r.bear() = 1;
    });
    rule([&] {
        if (r.bull() == 1 && e.bull_ref > r.L()) e.bull_ref = r.L();
        if (r.bull() == 2 && e.bull_ref > r.L(1)) e.bull_ref = r.L(1);
    });
    const auto stop_bull = [&] {
        r.bull() = 0;
        e.bull_ok = 0;
    };
    const auto stop_bear = [&] {
        r.bear() = 0;
        e.bear_ok = 0;
    };
    rule([&] {
        if (r.C(2) < b.ma && r.bull(1) > 0 && r.bull(2) > 0 && r.C(1) < r.C(2) && r.O(1) >= r.C(1) && r.C() < r.C(1) &&
            r.O() >= r.C() && r.C() < r.L(2))
            stop_bull();
    });
    if (r.C() < e.bull_stop) stop_bull();
    rule([&] {
        if (r.bear() == 1 && e.bear_ref < r.H()) e.bear_ref = r.H();
        if (r.bear() == 2 && e.bear_ref < r.H(1)) e.bear_ref = r.H(1);
    });
    e.bear_ok = -1;
    rule([&] {
        if (r.bear(1) != 0) return;
        for (int t = 1; t <= 6; ++t)
            if (!(r.V() > f32(1.8 * r.V(t)))) return;
        stop_bear();
    });
    rule([&] {
        if (r.bear(2) > 0 && r.bear(1) > 0 && r.C(1) > r.C(2) && r.C() > r.H(2) && r.O(1) <= r.C(1) && r.C() > r.C(1) &&
            r.O() <= r.C())
            stop_bear();
    });
    if (r.C() > e.bear_stop) stop_bear();
    rule([&] {
        if (r.bear(1) > 0 && e.bear_ok == -1) bear_persistence(r);
    });

    rule([&] { kd_bull(r); });
    rule([&] { kd_bear(r); });
    rule([&] {
        if (r.bull() == 0 && r.div(double(r.C(1)) - r.L(1), r.C(2)) >= f32(0.015) && r.C() > r.C(1) &&
            r.V(1) >= f32(1.9 * b.q20) && r.V(1) >= f32(1.9 * b.q60))
            new_bull(r);
    });
    rule([&] {
        if (r.bear() == 0 && r.div(double(r.H(1)) - r.C(1), r.C(2)) >= f32(0.015) && r.C() < r.C(1) &&
            r.V(1) >= f32(1.9 * b.q20) && r.V(1) >= f32(1.9 * b.q60))
            new_bear(r);
    });

    // A divergence waits one bar for its confirmation: the pending turn of
    // the previous bar is settled here, one found on this bar waits for the
    // next.
    const int pending = e.pending_turn;
    e.pending_turn = 0;
    rule([&] { bull_divergence(r); });
    rule([&] {
        if (r.bull() == 0 && pending == 1 && r.C() >= r.C(1)) {
            r.kd(9);
            if (r.J(0) >= r.J(1)) new_bull(r);
        }
    });
    rule([&] { bear_divergence(r); });
    rule([&] {
        if (r.bear() == 0 && pending == -1 && r.C() <= r.C(1)) {
            r.kd(9);
            if (r.J(1) >= r.J(0)) new_bear(r);
        }
    });
}

}  // namespace chart::strategy_marks
