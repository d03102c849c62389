// Second pass, second group: entry filters. Bull-side withdrawals first,
// then the bear side with its marks on weak closes.

#include "chart/strategy_marks/light_rules.h"
#include "chart/strategy_marks/rule_bar.h"

namespace chart::strategy_marks {

namespace {

// The nearest bar among i - 1 .. i - 15 with volume of at least three times
// both its means, or -1.
int supply_bar(const RuleBar& r) {
    return first_back(r.i - 1, r.i - 15,
                      [&](int k) { return r.Vk(k) >= f32(3 * r.q20k(k)) && r.Vk(k) >= f32(3 * r.q60k(k)); });
}

void bull_side(RuleBar& r) {
    const LightBar& b = r.b;
    const auto withdraw = [&](int state) {
        r.bull() = 0;
        r.ts() = state;
    };
    const float v = r.V(), q20 = b.q20, q60 = b.q60;
    const bool thin = v <= f32(0.5 * q20) && v <= f32(0.5 * q60);
    rule([&] {
        const bool begins = (r.bull(1) == 0 && r.bull() > 0) || (r.ts(1) == 0 && r.ts() > 0);
        if (!begins) return;
        const float p = r.P();
        if ((r.C() < r.O() && r.div(double(r.H()) - r.O(), p) >= f32(0.0125)) ||
            (r.C() < b.ma && (v <= f32(0.5 * q20) || v <= f32(0.5 * q60))) ||
            (r.C() >= r.O() && r.div(double(r.H()) - r.C(), p) >= f32(0.0125) && r.C() <= r.C(1)))
            withdraw(-1);
    });
    if (r.bull() > 0 && r.C() < b.ma && thin) withdraw(-1);
    rule([&] {
        if (r.bull() > 0 && b.slope <= f32(-0.00275) && r.chg() <= f32(0.005) && r.C() > r.O() &&
            r.div(double(r.C()) - r.O(), r.P()) <= f32(0.01))
            r.bull() = 0;
    });
    rule([&] {
        if (r.bull() > 0 && b.slope <= f32(-0.00275) && !(r.C() >= r.H(1) && r.C() > f32(0.995 * r.O()))) withdraw(1);
    });
    rule([&] {
        if (b.slope < 0 && r.bear() == 0 && r.bear(1) > 0 && thin) r.ts() = r.ts() == 1 ? 8 : -1;
    });
    rule([&] {
        if (!(r.bull() > 0 && r.C() <= f32(1.005 * b.e0) && b.slope <= f32(-0.00275))) return;
        const int k = first_back(r.i, r.i - 7, [&](int k) { return r.Lk(k) <= r.Lk(k - 1) && r.Lk(k) <= r.Lk(k - 2); });
        if (k >= 0 && k <= r.i - 3 && r.Ck(k) < r.C()) withdraw(1);
    });
    rule([&] {
        if (r.div(double(r.H()) - r.C(), r.P()) >= f32(0.03) && r.C() < b.e0) r.bull() = 0;
    });
    rule([&] {
        if (r.bull() <= 0) return;
        const int k = supply_bar(r);
        if (k >= 0 && f32(0.97 * r.Lk(k)) <= r.H() && r.H() <= f32(0.99 * r.Hk(k))) withdraw(1);
    });
    const float e2 = r.e.means.ema_close20(r.i - 2);
    const bool ema_down = b.e1 < e2 || b.e0 < b.e1;
    rule([&] {
        if (v < q60 && v < q20 && ema_down && r.div(double(b.e0) - r.H(), r.P()) >= f32(-0.03) && v < f32(0.75 * q20))
            withdraw(1);
    });
    rule([&] {
        if (r.div(double(b.e0) - r.H(), r.P()) >= f32(-0.03) && b.ush >= f32(0.02) && ema_down && r.C() < b.e0)
            withdraw(1);
    });
    rule([&] {
        if (r.bull() > 0 && b.ush >= f32(0.01) && b.lsh < f32(0.01) && r.C() <= b.ma &&
            r.div(double(b.ma) - r.C(), r.P()) <= f32(0.05))
            withdraw(1);
    });
    if (r.bull() >= 1 && v <= f32(0.4 * q20) && v <= f32(0.4 * q60)) withdraw(1);
    rule([&] {
        if (r.bull() > 0 && r.upper_pct() >= 2 && r.lower_pct() < f32(0.5)) withdraw(1);
    });
    rule([&] {
        if (r.bull() > 0 && r.ma_never_rises(r.i - 7, r.i - 1) && (v <= q20 / 2 || v <= q60 / 2)) {
            r.bull() = 0;
            r.bear() = 1;
            r.ts() = -2;
        }
    });
    rule([&] {
        if (r.bull() > 0 && r.C() > r.O() && r.C(1) > r.O(1) && v < r.V(1) && v < q20 && v < q60 &&
            (b.slope <= f32(-0.002) || r.ma_never_rises(r.i - 10, r.i)))
            r.bull() = 0;
    });
    rule([&] {
        if (r.bull() >= 1 && r.div(double(r.C(1)) - r.C(2), r.C(2)) <= f32(-0.06)) r.bull() = 0;
    });
    rule([&] {
        if (r.bull() <= 0) return;
        r.dif();
        if (r.DIF(1) > r.DIF(0)) r.bull() = 0;
    });
}

// 3.21's weak closes: any one sets the bear mark.
bool weak_close(RuleBar& r) {
    const LightBar& b = r.b;
    const float v = r.V(), v1 = r.V(1), q20 = b.q20, q60 = b.q60, p = r.P();
    const float c = r.C(), c1 = r.C(1), c2 = r.C(2);
    const float hc = r.div(double(r.H()) - c, p);
    const auto vq = [&](float x, double m) { return x >= f32(m * q20) || x >= f32(m * q60); };
    return (v > v1 && r.O() > c) || r.div(double(r.O()) - c, p) >= f32(0.03) ||
           (hc >= f32(0.035) && vq(v, 2.5) && v >= f32(0.8 * v1)) ||
           (hc >= f32(0.0225) && vq(v, 2) && r.div(double(c) - r.L(), p) < f32(0.01) && v1 > f32(1.5 * v)) ||
           (r.div(double(r.H(1)) - c1, c2) > f32(0.01) && vq(v1, 3.5) && c1 > c2 &&
            c <= f32(c2 + (double(c1) - c2) / 3)) ||
           (vq(v1, 3) && vq(v, 2) && hc > f32(0.015) && c1 > c2 && c == r.L()) ||
           (c == r.L() && c < c1 && c1 > c2 && vq(v, 1) && vq(v1, 2.25)) || hc >= f32(0.025);
}

void bear_side(RuleBar& r) {
    const LightBar& b = r.b;
    const auto withdraw = [&](int state) {
        r.bear() = 0;
        r.ts() = state;
    };
    const float v = r.V(), q20 = b.q20, q60 = b.q60;
    rule([&] {
        if (!(r.bear(1) == 0 && r.bear() >= 1)) return;
        const float p = r.P();
        const bool low_tail = (r.C() <= r.O() && r.div(double(r.C()) - r.L(), p) >= f32(0.0125)) ||
                              (r.C() > r.O() && r.div(double(r.O()) - r.L(), p) >= f32(0.0125));
        if (low_tail) r.bear() = 0;
        else if (r.div(double(r.H()) - r.C(), p) <= f32(0.02) && v < r.V(1) && r.chg() > f32(-0.005) &&
                 b.slope >= f32(0.0002))
            r.bear() = 0;
    });
    rule([&] {
        if (r.bear() > 0 && r.C() >= r.L(1) &&
            ((r.C() < r.O() && r.div(double(r.H()) - r.O(), r.P()) > f32(0.01)) ||
             (r.C() >= r.O() && r.div(double(r.H()) - r.C(), r.P()) > f32(0.01))))
            withdraw(-1);
    });
    rule([&] {
        if (RuleBar::div(double(r.C()) - r.L(), r.C()) <= f32(0.01) && r.bear() == 0 && weak_close(r)) r.bear() = 1;
    });
    rule([&] {
        if (r.bear() > 0 && b.slope >= f32(0.00275) && !(r.C() <= r.L(1) && r.C() < f32(1.005 * r.O()))) withdraw(-1);
    });
    rule([&] {
        if (b.slope > 0 && r.bull() == 0 && r.bull(1) > 0 && v <= f32(0.5 * q20) && v <= f32(0.5 * q60))
            r.ts() = r.ts() == -1 ? 8 : 1;
    });
    rule([&] {
        if (!(r.bear() > 0 && r.C() >= f32(0.995 * b.e0) && b.slope >= f32(0.00275))) return;
        const int k = first_back(r.i, r.i - 7, [&](int k) { return r.Hk(k) >= r.Hk(k - 1) && r.Hk(k) >= r.Hk(k - 2); });
        if (k >= 0 && k <= r.i - 3 && r.Ck(k) > r.C()) withdraw(-1);
    });
    rule([&] {
        if (r.div(double(r.C()) - r.L(), r.P()) >= f32(0.03) && r.C() > b.e0) r.bear() = 0;
    });
    rule([&] {
        if (r.bear() <= 0) return;
        const int k = supply_bar(r);
        if (k >= 0 && f32(1.01 * r.Lk(k)) <= r.L() && r.L() <= f32(1.03 * r.Hk(k))) withdraw(-1);
    });
    const float e2 = r.e.means.ema_close20(r.i - 2);
    const bool ema_up = b.e1 > e2 || b.e0 > b.e1;
    rule([&] {
        if (v < q60 && v < q20 && ema_up && r.div(double(r.L()) - b.e0, r.P()) >= f32(-0.03) && v < f32(0.75 * q20))
            withdraw(-1);
    });
    rule([&] {
        if (r.div(double(r.L()) - b.e0, r.P()) >= f32(-0.03) && b.lsh >= f32(0.02) && ema_up && r.C() > b.e0)
            withdraw(-1);
    });
    rule([&] {
        if (r.bear() > 0 && b.lsh >= f32(0.01) && b.ush < f32(0.01) && r.C() >= b.ma &&
            r.div(double(r.C()) - b.ma, r.P()) <= f32(0.05))
            withdraw(-1);
    });
    rule([&] {
        if (r.bear() > 0 && r.C(1) > b.ma && r.O(1) > r.C(1) && r.O() >= r.C() && r.V(1) > v && v <= f32(0.55 * q20) &&
            v <= f32(0.55 * q60))
            withdraw(-1);
    });
    rule([&] {
        if (r.bear() > 0 && r.upper_pct() < f32(0.5) && r.lower_pct() >= 2) withdraw(-1);
    });
    rule([&] {
        if (!(r.bear() > 0 && r.div(double(r.C(1)) - b.ma, b.ma) >= f32(0.07))) return;
        const bool heavy_break = r.C() < r.L(1) && r.div(v, r.V(1)) >= f32(0.65) && r.chg() <= f32(-0.02) &&
                                 v > f32(0.6 * q20) && v > f32(0.6 * q60);
        if (!heavy_break) withdraw(-1);
    });
    rule([&] {
        if (r.bear() > 0 && r.C() < r.O() && r.C(1) < r.O(1) && v < r.V(1) && v < q20 && v < q60 &&
            (b.slope >= f32(0.002) || r.ma_never_falls(r.i - 10, r.i)))
            r.bear() = 0;
    });
    rule([&] {
        if (r.bear() > 0 && r.div(double(r.C(1)) - r.C(2), r.C(2)) >= f32(0.06) && v <= f32(3 * q20)) r.bear() = 0;
    });
    rule([&] {
        if (r.bear() <= 0) return;
        r.dif();
        if (r.DIF(1) < r.DIF(0)) r.bear() = 0;
    });
}

}  // namespace

void light_entry_filters(LightEngine& e, LightBar& b) {
    RuleBar r(e, b);
    bull_side(r);
    bear_side(r);
}

}  // namespace chart::strategy_marks
