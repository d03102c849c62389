// Second pass, third group: the context review. Weakening marks turn, empty
// bars are filled from KD and CCI, lights continue from the previous bar,
// and every light that begins at the bar is examined against overheating,
// overhead supply, gaps and long shadows.

#include <cmath>

#include "chart/strategy_marks/light_rules.h"
#include "chart/strategy_marks/rule_bar.h"

namespace chart::strategy_marks {

namespace {

class Review {
public:
    explicit Review(RuleBar& r) : r(r), b(r.b), v(r.V()), q20(b.q20), q60(b.q60) {}

    void turning();
    void bull_review();
    void bear_review();
    void clean_up();
    void exhaustion();

private:
    void clear_bull() {
        r.bull() = 0;
        r.e.bull_ok = 0;
        r.ts() = 0;
    }
    void clear_bear() {
        r.bear() = 0;
        r.e.bear_ok = 0;
        r.ts() = 0;
    }
    void clear_all() {
        r.bull() = 0;
        r.bear() = 0;
        r.ts() = 0;
    }
    // The sharp-move threshold of the period; monthly bars have none.
    bool sharp_move(int k, bool fall) const {
        if (r.e.period_mode != 1 && r.e.period_mode != 2) return false;
        const float chg = RuleBar::div(double(r.Ck(k)) - r.Ck(k - 1), r.Ck(k - 1));
        const float limit = f32(r.e.period_mode == 1 ? 0.04 : 0.075);
        return fall ? chg <= -limit : chg >= limit;
    }
    // The volume spike of the last 30 bars, moved one bar back when the bar
    // before it is a spike too and reaches further (`higher` or lower).
    int spike(bool higher) const {
        int k = first_back(r.i - 1, r.i - 30, [&](int k) { return r.Vk(k) >= f32(2.25 * r.q20k(k)); });
        if (k < 0) return -1;
        if (r.Vk(k - 1) >= f32(2.25 * r.q20k(k - 1)) && (higher ? r.Hk(k - 1) > r.Hk(k) : r.Lk(k - 1) < r.Lk(k))) --k;
        return k;
    }
    int heavy_bar() const {
        const int k = first_back(r.i - 1, r.i - 11, [&](int k) { return r.Vk(k) >= f32(2.5 * r.q20k(k)); });
        return k >= 0 && k <= r.i - 6 ? k : -1;
    }
    bool busy_both() const { return v > f32(0.75 * q20) && v > f32(0.75 * q60); }
    bool thin_half() const { return v <= q20 / 2 && v <= q60 / 2; }

    RuleBar& r;
    const LightBar& b;
    const float v, q20, q60;
};

void Review::turning() {
    rule([&] {
        if (r.ts(1) == -2 && r.C() < r.C(1)) {
            r.bull() = 0;
            r.bear() = 1;
            r.ts() = -1;
        }
    });
    rule([&] {
        if (!(r.bull() == 1 && r.C() < b.ma && r.C() < r.C(1) && r.ma_never_rises(r.i - 7, r.i - 1))) return;
        r.kd(10);
        if (r.J(1) > r.J(0) && r.J(1) >= 70) {
            r.bull() = 0;
            r.bear() = 1;
            r.ts() = -2;
        }
    });
    rule([&] {
        if (!(r.bear() == 1 && r.C() > b.ma && r.C() > r.C(1) && r.ma_never_falls(r.i - 7, r.i - 1))) return;
        r.kd(10);
        if (r.J(1) < r.J(0) && r.J(1) <= 30) {
            r.bull() = 1;
            r.bear() = 0;
            r.ts() = 1;
        }
    });
    rule([&] {
        if (!(r.ts() == 1 && r.bull() == 0 && r.C() < b.ma && thin_half())) return;
        for (int k = r.i - 6; k <= r.i - 1; ++k)
            if (r.Ck(k) > r.ma20(k)) return;
        r.ts() = 0;
    });
    rule([&] {
        if (!(r.bull() == 0 && r.bear() == 0 && r.ts() == 0)) return;
        r.kd(9);
        const float j0 = r.J(0), j1 = r.J(1);
        r.cci();
        const float c0 = r.CCI(0), c1 = r.CCI(1);
        if (j0 >= j1 && c0 >= c1) {
            if (j0 > j1 || c0 > c1) r.bull() = 1;
        } else {
            r.bear() = 1;
        }
    });
    rule([&] {
        const int ts = r.ts();
        if (!((ts == 8 || ts == -1) && r.bear() == 0 && r.div(double(r.C(1)) - b.ma, b.ma) >= f32(0.07))) return;
        if (v <= f32(0.6 * q20) || v <= f32(0.6 * q60) || r.chg() > f32(-0.02) || r.div(v, r.V(1)) < f32(0.65) ||
            r.C() >= r.L(1))
            r.ts() = ts == 8 ? 1 : 0;
    });
    rule([&] {
        const int s1 = r.strong(1);
        if ((s1 == 8 || s1 == 1) && r.bull() == 0 && (r.C() >= r.L(1) || r.C() >= r.L(2))) {
            r.bull() = 1;
            r.strong() = add_bull(r.strong());
        }
    });
    rule([&] {
        const int s1 = r.strong(1);
        if ((s1 == 8 || s1 == -1) && r.bear() == 0 && (r.C() <= r.H(1) || r.C() <= r.H(2))) {
            r.bear() = 1;
            r.strong() = add_bear(r.strong());
        }
    });
}

void Review::bull_review() {
    const auto live = [&] { return r.ts() == 1 || r.bull() > 0; };
    const auto step = [&](auto&& f) {
        rule([&] {
            if (live()) f();
        });
    };
    const float c = r.C(), h = r.H(), ma = b.ma;
    step([&] {
        if (b.slope > f32(-0.001)) return;
        r.kd(9);
        if (r.J(0) >= 82) clear_bull();
    });
    step([&] {
        if (r.bull() <= 0) return;
        r.kd(10);
        if (r.J(0) < r.J(1)) clear_bull();
    });
    step([&] {
        const int k = spike(true);
        if (k < 0 || (busy_both() && r.Vk(k) < f32(2.2 * v)) || !(h >= f32(0.97 * r.Lk(k)))) return;
        // Cleared while no bar since the spike has risen above its high.
        for (int t = k + 1; t <= r.i; ++t)
            if (r.Hk(t) > r.Hk(k)) return;
        clear_bull();
    });
    step([&] {
        const int k = first_back(r.i - 1, r.i - 12,
                                 [&](int k) { return sharp_move(k, true) && r.Vk(k) >= r.q20k(k) && h < r.Lk(k - 1); });
        if (k >= 0 && h < r.Hk(k)) clear_bull();
    });
    step([&] {
        if (!(c < ma)) return;
        const int k = first_back(
            r.i - 1, r.i - 10, [&](int k) { return f32(1.003 * r.Hk(k)) <= r.Lk(k - 1) && h >= f32(0.98 * r.Hk(k)); });
        if (k >= 0) clear_bull();
    });
    step([&] {
        r.cci();
        if (r.CCI(0) < r.CCI(1) || (r.CCI(0) >= 200 && r.chg() >= f32(0.04) && r.upper_pct() >= f32(0.5))) {
            r.bull() = 0;
            r.ts() = 9;
        }
    });
    step([&] {
        if (r.upper_pct() >= 5 && r.lower_pct() <= f32(1.5) && v >= 3 * q60 && v >= f32(1.5 * q20)) {
            r.bull() = 0;
            r.ts() = 1;
        }
    });
    step([&] {
        const float c1 = r.C(1);
        if (!(r.ma20(r.i - 1) > r.ma20(r.i - 2) && c <= f32(1.003 * ma) && r.J(0) >= 50 &&
              (std::fabs(double(h) - ma) <= f32(0.005 * c1) || ma - c <= f32(0.005 * c1))))
            return;
        const int k = first_back(r.i, r.i - 5, [&](int k) {
            return r.Lk(k) <= r.Lk(k - 1) && r.Lk(k) <= r.Lk(k - 2) && r.Lk(k) <= r.Lk(k - 3);
        });
        if (k < 0 || k <= r.i - 2) {
            r.bull() = 0;
            r.ts() = 9;
        }
    });
    step([&] {
        if (r.C(1) <= f32(0.995 * ma) && c <= f32(1.0025 * ma) && r.upper_pct() >= 2) r.bull() = 0;
    });
    step([&] {
        if (b.slope <= f32(-0.002) && (h <= r.H(1) || h <= r.H(2))) r.bull() = 0;
    });
    step([&] {
        if (b.slope <= f32(-0.0005) && c <= f32(1.005 * ma) && r.J(0) >= 73) r.bull() = r.ts() = 0;
    });
    step([&] {
        const int k = first_back(r.i - 1, r.i - 14, [&](int k) {
            const float hk = r.Hk(k);
            return hk >= r.Hk(k - 1) && hk >= r.Hk(k - 2) && hk >= r.Hk(k - 3) && hk >= r.Hk(k - 4) &&
                   (r.Vk(k) >= f32(2.2 * q20) || r.Vk(k) >= f32(2.2 * q60));
        });
        if (k >= 0 && v <= f32(0.3 * r.Vk(k)) && f32(0.98 * r.Lk(k)) <= h && h < f32(0.99 * r.Hk(k)))
            r.bull() = r.ts() = 0;
    });
    step([&] {
        if (!(c > r.H(1) && c > r.H(2)) && r.e.below_ma_count > 7) r.bull() = r.ts() = 0;
    });
    step([&] {
        r.cci();
        for (int t = 5; t <= 9; ++t)
            if (r.CCI(0) - r.CCI(t) >= 250) {
                r.bull() = r.ts() = 0;
                return;
            }
    });
    step([&] {
        if (!(v < f32(0.9 * q60) || v < f32(0.9 * q20))) return;
        const int k = heavy_bar();
        if (k < 0) return;
        for (int t = r.i - 1; t >= k; --t)
            if (!(r.Ck(t) > f32(0.975 * r.Lk(k)) && r.Ck(t) <= r.Hk(k))) return;
        if (v <= f32(0.4 * r.Vk(k))) clear_bull();
    });
    step([&] {
        if (double(h) - c > 2.5 * (double(c) - r.L()) && r.chg() <= f32(0.015) && (v >= 2 * q20 || v >= 2 * q60))
            clear_bull();
    });
    step([&] {
        if (v >= f32(2.5 * q20) && 2 * (double(c) - r.L()) <= double(h) - c) clear_bull();
    });
}

void Review::bear_review() {
    const auto live = [&] { return r.ts() == -1 || r.bear() > 0; };
    const auto step = [&](auto&& f) {
        rule([&] {
            if (live()) f();
        });
    };
    const float c = r.C(), l = r.L(), ma = b.ma;
    step([&] {
        if (b.slope < f32(0.0004)) return;
        r.kd(9);
        const float j0 = r.J(0);
        if (j0 <= 18) {
            clear_bear();
            return;
        }
        if (busy_both()) return;
        const bool near_ma = c >= f32(0.99 * ma);
        bool fell = false;
        for (int t = 4; t <= 6; ++t) fell = fell || r.J(t) - j0 >= 50;
        if ((near_ma && j0 < 50) || (near_ma && fell)) clear_bear();
    });
    step([&] {
        const int k = spike(false);
        if (k < 0 || (busy_both() && r.Vk(k) < f32(2.2 * v)) || !(l >= f32(1.03 * r.Hk(k)))) return;
        // Cleared while no bar since the spike has fallen below its low.
        for (int t = k + 1; t <= r.i; ++t)
            if (r.Lk(t) < r.Lk(k)) return;
        clear_bear();
    });
    step([&] {
        const int k =
            first_back(r.i - 1, r.i - 12, [&](int k) { return sharp_move(k, false) && r.Vk(k) >= r.q20k(k); });
        if (k >= 0 && l > r.Lk(k)) clear_bear();
    });
    step([&] {
        if (!(c > ma)) return;
        const int k = first_back(r.i - 1, r.i - 10, [&](int k) {
            return f32(0.997 * r.Lk(k)) >= r.Hk(k - 1) && c <= f32(1.012 * r.Lk(k)) && l > r.Hk(k - 1);
        });
        if (k >= 0) clear_bear();
    });
    step([&] {
        r.kd(10);
        if (r.J(0) > r.J(1)) {
            r.bear() = 0;
            r.ts() = 9;
        }
    });
    step([&] {
        r.cci();
        if (r.CCI(0) > r.CCI(1) || (r.CCI(0) <= -200 && r.chg() <= f32(-0.04) && r.lower_pct() >= f32(0.5))) {
            r.bear() = 0;
            r.ts() = 9;
        }
    });
    step([&] {
        const float c1 = r.C(1);
        if (!(r.ma20(r.i - 1) < r.ma20(r.i - 2) && c >= f32(0.997 * ma) && r.J(0) <= 50 &&
              (std::fabs(double(l) - ma) <= f32(0.005 * c1) || c - ma <= f32(0.005 * c1))))
            return;
        const int k = first_back(r.i, r.i - 5, [&](int k) {
            return r.Hk(k) >= r.Hk(k - 1) && r.Hk(k) >= r.Hk(k - 2) && r.Hk(k) >= r.Hk(k - 3);
        });
        if (k < 0 || k <= r.i - 2) {
            r.bear() = 0;
            r.ts() = 9;
        }
    });
    step([&] {
        if (r.C(1) >= f32(1.005 * ma) && c >= f32(0.9975 * ma) && r.lower_pct() >= 2) r.bear() = 0;
    });
    step([&] {
        if (b.slope >= f32(0.002) && (l >= r.L(1) || l >= r.L(2))) r.bear() = 0;
    });
    step([&] {
        if (b.slope >= f32(0.0005) && c >= f32(0.995 * ma) && r.J(0) <= 27) r.bear() = r.ts() = 0;
    });
    step([&] {
        const int k = first_back(r.i - 1, r.i - 14, [&](int k) {
            const float lk = r.Lk(k);
            return lk <= r.Lk(k - 1) && lk <= r.Lk(k - 2) && lk <= r.Lk(k - 3) && lk <= r.Lk(k - 4) &&
                   (r.Vk(k) >= f32(2.2 * q60) || r.Vk(k) >= f32(2.2 * q20));
        });
        if (k >= 0 && v <= f32(0.3 * r.Vk(k)) && f32(1.01 * r.Lk(k)) < l && l <= f32(1.02 * r.Hk(k)))
            r.bear() = r.ts() = 0;
    });
    step([&] {
        if (!(c < r.L(1) && c < r.L(2)) && r.e.above_ma_count > 7) r.bear() = r.ts() = 0;
    });
    step([&] {
        r.cci();
        for (int t = 5; t <= 9; ++t)
            if (r.CCI(0) - r.CCI(t) <= -250) {
                r.bear() = r.ts() = 0;
                return;
            }
    });
    step([&] {
        if (!(v < f32(0.9 * q60) || v < f32(0.9 * q20))) return;
        const int k = heavy_bar();
        if (k < 0) return;
        for (int t = r.i - 1; t >= k; --t)
            if (!(r.Ck(t) < f32(1.025 * r.Hk(k)) && r.Ck(t) >= r.Lk(k))) return;
        if (v <= f32(0.4 * r.Vk(k))) clear_bear();
    });
    step([&] {
        if (double(c) - l > 2.5 * (double(r.H()) - c) && r.chg() >= f32(-0.015) && (v >= 2 * q20 || v >= 2 * q60))
            clear_bear();
    });
    step([&] {
        if (v >= f32(2.5 * q20) && 2 * (double(r.H()) - c) <= double(c) - l) clear_bear();
    });
}

void Review::clean_up() {
    rule([&] {
        bool above = false;
        for (int k = r.i - 7; k <= r.i - 1; ++k) above = above || r.Ck(k) >= f32(1.005 * r.ma20(k));
        if (!above && thin_half()) clear_all();
    });
    rule([&] {
        const int k = first_back(r.i - 1, r.i - 14, [&](int k) {
            r.Vk(k);
            return r.Vk(k) >= f32(4 * r.e.means.avg_qty(50, k));
        });
        if (k >= 0 && r.Lk(k) <= r.H() && r.H() <= r.Hk(k) && v <= r.Vk(k) / 5) clear_all();
    });
    rule([&] {
        if (r.C() > b.ma && r.C(1) < b.map && thin_half()) clear_all();
    });
}

void Review::exhaustion() {
    rule([&] {
        if (r.bull() != 1) return;
        const bool climb = b.slope <= f32(0.002) && r.C(2) > r.O(2) && r.C(1) > r.O(1) && r.C() > r.O() &&
                           r.V(2) < r.V(1) && r.V(1) < v && r.J(0) >= 80;
        if (climb || (r.C() > b.ma && r.J(0) < r.J(1))) clear_all();
    });
    rule([&] {
        if (r.bear() != 1) return;
        const bool slide = b.slope >= f32(-0.002) && r.C(2) < r.O(2) && r.C(1) < r.O(1) && r.C() < r.O() &&
                           r.V(2) < r.V(1) && r.V(1) < v && r.J(0) <= 20;
        if (slide || (r.C() < b.ma && r.J(0) > r.J(1))) clear_all();
    });
}

}  // namespace

void light_context_review(LightEngine& e, LightBar& b) {
    RuleBar r(e, b);
    Review review(r);
    review.turning();
    rule([&] {
        if (r.bull(1) == 0 && (r.ts() == 1 || r.bull() > 0)) review.bull_review();
    });
    rule([&] {
        if (r.bear(1) == 0 && (r.ts() == -1 || r.bear() > 0)) review.bear_review();
    });
    rule([&] {
        if (r.bull(1) == 0 && (r.ts() > 0 || r.bull() == 1)) review.clean_up();
    });
    review.exhaustion();
}

}  // namespace chart::strategy_marks
