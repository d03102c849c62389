#include "chart/strategy_marks/light_state.h"

#include <algorithm>

#include "chart/strategy_marks/light_frame.h"

namespace chart::strategy_marks {

std::string buy_triangle(int& last_mark_dir) {
    if (last_mark_dir < 1) {
        last_mark_dir = 1;
        return "▲";
    }
    return "△";
}

std::string sell_triangle(int& last_mark_dir) {
    if (last_mark_dir >= 0) {
        last_mark_dir = -1;
        return "▼";
    }
    return "▽";
}

namespace {

using f32 = float;

class Pass1 {
public:
    Pass1(LightMeans& means, const std::vector<int>& flags, int end_bar, LightRun& run)
        : b_(means.bars()), means_(means), flags_(flags), end_bar_(end_bar), run_(run) {}

    void bar(int i);

private:
    bool have(int i, int back) const { return i - back >= 0; }
    f32 O(int k) const { return b_.open[k]; }
    f32 H(int k) const { return b_.high[k]; }
    f32 L(int k) const { return b_.low[k]; }
    f32 C(int k) const { return b_.close[k]; }
    f32 V(int k) const { return b_.volume[k]; }
    f32 q20(int k) const { return means_.avg_qty(20, k); }
    f32 e(int k) const { return k >= 0 ? means_.ema_close20(k) : 0.0f; }
    // Volume between 1.2 and 10 times its 20-bar mean.
    bool busy(int k) const {
        const f32 q = q20(k);
        return static_cast<f32>(1.2 * q) <= V(k) && V(k) <= static_cast<f32>(10.0 * q);
    }
    bool strong_bar(int k, f32 thr, bool bear_side) const;
    void withdraw_bear(int i) {
        run_.bear_mark[i] = 0;
        run_.turn_state[i] = -1;
        flag_ = Withdrawn::bear;
    }
    void withdraw_bull(int i) {
        run_.bull_mark[i] = 0;
        run_.turn_state[i] = 1;
        flag_ = Withdrawn::bull;
    }
    void setting_rules(int i);
    void pullbacks(int i);
    void breakouts(int i);
    // Nearest bar k among i-1 .. i-depth with V(k) >= factor * q20(k) (strictly
    // greater when `strict`), -1 when none.
    int volume_spike(int i, int depth, double factor, bool strict) const;

    const ind::ChartBarsView& b_;
    LightMeans& means_;
    const std::vector<int>& flags_;
    int end_bar_;
    LightRun& run_;
    Withdrawn flag_ = Withdrawn::none;
    f32 q10_ = 0, q20_ = 0, q60_ = 0, us_ = 0, ls_ = 0, P_ = 0, chg_ = 0;
};

bool Pass1::strong_bar(int k, f32 thr, bool bear_side) const {
    if (!have(k, 1) || C(k - 1) == 0) return false;
    const f32 r = static_cast<f32>((double(C(k)) - C(k - 1)) / C(k - 1));
    if (bear_side) return r >= thr && C(k) > O(k) && busy(k);
    return r <= thr && C(k) < O(k) && busy(k);
}

int Pass1::volume_spike(int i, int depth, double factor, bool strict) const {
    for (int k = i - 1; k >= i - depth && k >= 0; --k) {
        const f32 lim = static_cast<f32>(factor * q20(k));
        if (strict ? V(k) > lim : V(k) >= lim) return k;
    }
    return -1;
}

void Pass1::bar(int i) {
    run_.turn_state[i] = 0;
    flag_ = Withdrawn::none;
    if (!have(i, 1)) return;
    P_ = C(i - 1);
    if (P_ == 0) return;  // every rule measures against the previous close
    q10_ = means_.avg_qty(10, i);
    q20_ = q20(i);
    q60_ = means_.avg_qty(60, i);
    us_ = static_cast<f32>((double(H(i)) - C(i)) / P_ * 100);
    ls_ = static_cast<f32>((double(C(i)) - L(i)) / P_ * 100);
    chg_ = static_cast<f32>((double(C(i)) - P_) / P_);
    setting_rules(i);
    pullbacks(i);
    breakouts(i);
}

void Pass1::setting_rules(int i) {
    auto& bull = run_.bull_mark;
    auto& bear = run_.bear_mark;
    const int cf = i < static_cast<int>(flags_.size()) ? flags_[i] : 0;
    int top = cf / 10, bottom = cf % 10;
    if (have(i, 4)) {
        f32 h5 = H(i), l5 = L(i);
        for (int k = i - 4; k < i; ++k) h5 = std::max(h5, H(k)), l5 = std::min(l5, L(k));
        if (h5 != l5) {
            const f32 span = h5 - l5;
            if (us_ >= 2 && us_ > ls_ && static_cast<f32>((double(H(i)) - l5) / span) > 0.9f) top = 1;
            if (ls_ >= 2 && ls_ > us_ && static_cast<f32>((double(L(i)) - l5) / span) < 0.1f) bottom = 1;
        }
    }
    const f32 ep = e(i - 1);
    if (ep != 0) {
        if (bear[i] == 0 && static_cast<f32>((double(H(i - 1)) - ep) / ep) > 0.042f && O(i) > C(i) && C(i) < C(i - 1))
            bear[i] = 1;
        if (bull[i] == 0 && static_cast<f32>((double(L(i - 1)) - ep) / ep) < -0.042f && O(i) < C(i) && C(i) > C(i - 1))
            bull[i] = 1;
    }
    const int j = i + 1;
    if (i < end_bar_ && j < run_.size() && C(i) != 0) {
        const f32 move = static_cast<f32>((double(C(j)) - C(i)) / C(i));
        if (top >= 1 && bottom == 0) {
            if (C(j) <= C(i) && (move < -0.0075f || static_cast<f32>((double(O(j)) - C(j)) / C(i)) >= 0.025f))
                bear[j] = 2;
        } else if (bottom >= 1 && top == 0) {
            if (C(j) >= C(i) && (move > 0.0075f || static_cast<f32>((double(C(j)) - O(j)) / C(i)) >= 0.025f))
                bull[j] = 2;
        }
    }
    if (L(i) > H(i - 1) && C(i) >= O(i)) bull[i] = 1;
    if (H(i) < L(i - 1) && C(i) <= O(i)) bear[i] = 1;
    if (bull[i] > 0 && (us_ >= 1.75f || (chg_ < 0.005f && static_cast<f32>((double(C(i)) - O(i)) / P_) <= 0.025f))) {
        bull[i] = 0;
        run_.turn_state[i] = 1;
    }
    if (bull[i] > 0 && O(i) != 0) {
        const f32 ei = e(i);
        if (static_cast<f32>((double(ei) - C(i)) / O(i)) >= 0.015f && V(i) < q10_ / 2 && V(i) < q60_ / 2) {
            bull[i] = 0;
            run_.turn_state[i] = 1;
        }
    }
    if (bear[i] > 0 && (ls_ >= 1.75f || (chg_ > -0.005f && static_cast<f32>((double(O(i)) - C(i)) / P_) <= 0.025f)))
        bear[i] = 0;
}

void Pass1::pullbacks(int i) {
    const f32 ei = e(i), ep = e(i - 1);
    if (ep == 0) return;
    const f32 rise = static_cast<f32>((double(ei) - ep) / ep);
    const bool big = C(i) >= 50;
    const f32 oc = static_cast<f32>((double(O(i)) - C(i)) / P_);
    const f32 co = static_cast<f32>((double(C(i)) - O(i)) / P_);
    auto heavy_vs = [&](int k) { return V(i) >= q20_ && V(i) >= static_cast<f32>(0.75 * V(k)); };
    if (run_.bear_mark[i] >= 1 && rise >= 0.0012f) {
        const f32 thr = big ? 0.025f : 0.035f;
        const f32 b = static_cast<f32>((double(H(i)) - std::max(O(i), C(i))) / P_);
        bool out = false;
        if (have(i, 2) && C(i - 2) != 0 && strong_bar(i - 1, thr, true) && b > 0.019f && oc > 0.03f &&
            !(static_cast<f32>((double(H(i - 1)) - C(i - 1)) / C(i - 2)) > 0.01f) &&
            C(i) >= C(i - 2) + (C(i - 1) - C(i - 2)) / 2 && !heavy_vs(i - 1))
            out = true;
        if (!out && have(i, 3) && C(i - 3) != 0 && strong_bar(i - 2, thr, true) && b > 0.019f && oc > 0.03f &&
            !(static_cast<f32>((double(H(i - 2)) - C(i - 2)) / C(i - 3)) > 0.01f) &&
            C(i) >= C(i - 3) + (C(i - 2) - C(i - 3)) / 2 && !heavy_vs(i - 2) &&
            C(i) <= static_cast<f32>(1.035 * C(i - 2)))
            out = true;
        for (int k = 2; !out && k <= 4 && have(i, k); ++k) {
            const bool gap = L(i - k + 1) > H(i - k) &&
                             static_cast<f32>(double(L(i - k + 1)) - H(i - k)) >= static_cast<f32>(0.0035 * C(i - k));
            const f32 lim = k == 4 ? 0.03f : 0.035f;
            if (gap && oc <= lim && static_cast<f32>(0.99 * H(i - k)) <= C(i) &&
                C(i) <= static_cast<f32>(1.07 * H(i - k)))
                out = true;
        }
        if (out) withdraw_bear(i);
    }
    if (run_.bull_mark[i] >= 1 && rise <= -0.0012f) {
        const f32 thr = big ? -0.025f : -0.035f;
        const f32 b = static_cast<f32>((double(std::min(O(i), C(i))) - L(i)) / P_);
        const f32 neg = static_cast<f32>((double(O(i)) - C(i)) / P_);
        bool out = false;
        if (have(i, 2) && C(i - 2) != 0 && strong_bar(i - 1, thr, false) && b > 0.019f && neg < -0.03f &&
            !(static_cast<f32>((double(C(i - 1)) - L(i - 1)) / C(i - 2)) > 0.01f) &&
            C(i) <= C(i - 2) - (C(i - 1) - C(i - 2)) / 2 && !heavy_vs(i - 1))
            out = true;
        if (!out && have(i, 3) && C(i - 3) != 0 && strong_bar(i - 2, thr, false) && b > 0.019f && neg < -0.03f &&
            !(static_cast<f32>((double(C(i - 2)) - L(i - 2)) / C(i - 3)) > 0.01f) &&
            C(i) <= C(i - 3) - (C(i - 2) - C(i - 3)) / 2 && !heavy_vs(i - 2) &&
            C(i) >= static_cast<f32>(0.965 * C(i - 2)))
            out = true;
        for (int k = 2; !out && k <= 4 && have(i, k); ++k) {
            const bool gap = H(i - k + 1) < L(i - k) &&
                             static_cast<f32>(double(L(i - k)) - H(i - k + 1)) >= static_cast<f32>(0.0035 * C(i - k));
            const f32 lim = k == 4 ? 0.03f : 0.035f;
            if (gap && co <= lim && static_cast<f32>(0.93 * L(i - k)) <= C(i) &&
                C(i) <= static_cast<f32>(1.01 * L(i - k)))
                out = true;
        }
        if (out) withdraw_bull(i);
    }
}

void Pass1::breakouts(int i) {
    auto& bull = run_.bull_mark;
    auto& bear = run_.bear_mark;
    auto& st = run_.turn_state;
    const f32 c = C(i);
    auto drop_bull = [&] {
        bull[i] = 0;
        st[i] = 1;
    };
    auto drop_bear = [&] {
        bear[i] = 0;
        st[i] = -1;
    };

    if ((have(i, 2) && c > H(i - 1) && c > H(i - 2) && flag_ != Withdrawn::bull) ||
        (have(i, 3) && c > H(i - 2) && c > H(i - 3))) {
        bull[i] = 1;
        st[i] = 1;
    }
    if ((have(i, 2) && c < L(i - 1) && c < L(i - 2) && flag_ != Withdrawn::bear) ||
        (have(i, 3) && c < L(i - 2) && c < L(i - 3))) {
        bear[i] = 1;
        st[i] = -1;
    }
    const bool thin = (V(i) <= static_cast<f32>(0.45 * q60_) && V(i) < static_cast<f32>(0.9 * q20_)) ||
                      (V(i) <= static_cast<f32>(0.45 * q20_) && V(i) < static_cast<f32>(0.9 * q60_));
    if (bull[i] > 0 && (static_cast<f32>((double(H(i)) - c) / P_) >= 0.03f || thin)) drop_bull();
    if (bear[i] > 0 && (static_cast<f32>((double(c) - L(i)) / P_) >= 0.03f || thin)) drop_bear();
    const f32 ma20 = means_.avg_close20(i);
    if (bull[i] > 0 && c >= ma20 && have(i, 5) &&
        ((c > C(i - 1) && C(i - 1) > C(i - 2) && C(i - 2) > C(i - 3)) ||
         static_cast<f32>(double(L(i)) - L(i - 3)) >= static_cast<f32>(0.05 * C(i - 4)) ||
         static_cast<f32>(double(L(i)) - L(i - 4)) >= static_cast<f32>(0.05 * C(i - 5)) ||
         (C(i - 1) > C(i - 2) && C(i - 2) > C(i - 3) && C(i - 3) > C(i - 4)) ||
         (c < O(i) && c < static_cast<f32>(0.995 * C(i - 1)))))
        drop_bull();
    if (bear[i] > 0 && c <= ma20 && have(i, 5) &&
        ((c < C(i - 1) && C(i - 1) < C(i - 2) && C(i - 2) < C(i - 3)) ||
         static_cast<f32>(double(H(i - 3)) - H(i)) >= static_cast<f32>(0.05 * C(i - 4)) ||
         static_cast<f32>(double(H(i - 4)) - H(i)) >= static_cast<f32>(0.05 * C(i - 5)) ||
         (C(i - 1) < C(i - 2) && C(i - 2) < C(i - 3) && C(i - 3) < C(i - 4)) ||
         (c > O(i) && c > static_cast<f32>(1.005 * C(i - 1)))))
        drop_bear();
    const f32 ei = e(i), e1 = e(i - 1);
    if (bull[i] > 0 && ei < e1 && O(i - 1) > C(i - 1) && O(i) > c) drop_bull();
    if (bull[i] > 0) {
        const int k = volume_spike(i, 10, 3.0, true);
        if (k >= 0) {
            bool higher = false;
            for (int m = k + 1; m <= i; ++m) higher = higher || H(m) > H(k);
            if (!higher) drop_bull();
        }
    }
    if (have(i, 2) && ei != 0) {
        const f32 e2 = e(i - 2);
        const f32 s = e2 != 0 ? static_cast<f32>((double(e1) - e2) / e2) : 0.0f;
        const f32 thr = c >= 50 ? 0.012f : 0.02f;
        if (e2 != 0 && chg_ >= -0.03f && bear[i] > 0 && s >= 0.00075f && C(i - 1) > ei &&
            (static_cast<f32>((double(c) - ei) / P_) <= thr || static_cast<f32>((double(L(i)) - ei) / P_) <= thr))
            drop_bear();
        if (e2 != 0 && chg_ <= 0.03f && bull[i] > 0 && s <= -0.00075f && C(i - 1) < ei &&
            (static_cast<f32>((double(ei) - c) / P_) <= thr || static_cast<f32>((double(ei) - H(i)) / P_) <= thr)) {
            bull[i] = 0;
            st[i] = st[i] == -1 ? 8 : 1;
        }
    }
    if (bull[i] > 0 && !((c > ei || c >= static_cast<f32>(1.005 * C(i - 1)) || O(i) < c) &&
                         static_cast<f32>((double(H(i)) - c) / P_) < 0.03f && V(i) > static_cast<f32>(0.4 * q20_)))
        drop_bull();
    if (bear[i] > 0 &&
        (static_cast<f32>((double(c) - L(i)) / P_) >= 0.03f || (c >= ei && V(i) <= static_cast<f32>(0.5 * q20_))))
        drop_bear();
    if (bull[i] > 0 || bear[i] > 0) {  // both volume-spike reviews share one search
        const int k = volume_spike(i, 12, 2.5, false);
        if (k >= 0) {
            if (bull[i] > 0) {
                bool higher = false;
                for (int m = k + 1; m <= i - 1; ++m) higher = higher || H(m) > H(k);
                if (!higher && static_cast<f32>(0.95 * L(k)) <= H(i) && H(i) < H(k)) drop_bull();
            }
            if (bear[i] > 0) {
                bool lower = false;
                for (int m = k + 1; m <= i - 1; ++m) lower = lower || L(m) < L(k);
                if (!lower && L(k) < L(i) && L(i) <= static_cast<f32>(1.05 * H(k))) drop_bear();
            }
        }
    }
    const f32 v1 = V(i - 1);
    const bool burst = v1 >= static_cast<f32>(5.0 * q20_) || v1 >= static_cast<f32>(5.0 * q60_);
    if ((st[i] == 8 || st[i] == -1) && burst && c < C(i - 1)) {
        bull[i] = 0;
        bear[i] = 1;
    }
    if ((st[i] == 8 || st[i] == 1) && burst && c > C(i - 1)) {
        bull[i] = 1;
        bear[i] = 0;
    }
    const bool not_thin = !(V(i) < static_cast<f32>(0.85 * q20_) && V(i) < static_cast<f32>(0.85 * q60_));
    if (have(i, 5) && st[i] == -1 && O(i) > c && static_cast<f32>((double(H(i)) - c) / P_) >= 0.02f && not_thin &&
        H(i) > H(i - 2) && H(i) > H(i - 3) && H(i) > H(i - 4) && H(i) > H(i - 5))
        bear[i] = 1;
    if (have(i, 5) && st[i] == 1 && O(i) < c && static_cast<f32>((double(c) - L(i)) / P_) >= 0.02f && not_thin &&
        L(i) < L(i - 2) && L(i) < L(i - 3) && L(i) < L(i - 4) && L(i) < L(i - 5))
        bull[i] = 1;
    if (static_cast<f32>((double(H(i)) - c) / P_) <= 0.03f && st[i] == 1 &&
        (static_cast<f32>(double(c) - C(i - 1)) >= static_cast<f32>(0.05 * C(i - 1)) ||
         (L(i) > C(i - 1) && L(i) > O(i - 1) && chg_ >= 0.03f)))
        bull[i] = 1;
    if (static_cast<f32>((double(c) - L(i)) / P_) <= 0.03f && st[i] == -1 &&
        (static_cast<f32>(double(c) - C(i - 1)) <= static_cast<f32>(-0.05 * C(i - 1)) ||
         (H(i) < C(i - 1) && H(i) < O(i - 1) && chg_ <= -0.03f)))
        bear[i] = 1;
}

}  // namespace

void find_turn_candidates(LightMeans& means, const std::vector<int>& candle_flags, int from, int end_bar,
                          LightRun& run) {
    from = std::max(from, 0);
    end_bar = std::min({end_bar, run.size() - 1, means.bars().close.rows - 1});
    for (int i = from; i <= end_bar; ++i) run.bull_mark[i] = run.bear_mark[i] = 0;
    Pass1 pass(means, candle_flags, end_bar, run);
    for (int i = from; i <= end_bar; ++i) pass.bar(i);
}

void find_turn_candidates(const ind::ChartBarsView& bars, const std::vector<int>& candle_flags, int from, int end_bar,
                          LightRun& run) {
    LightMeans means(bars);
    find_turn_candidates(means, candle_flags, from, end_bar, run);
}

}  // namespace chart::strategy_marks
