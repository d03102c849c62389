#include "chart/notes/pres_signals.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "chart/chart_state.h"
#include "chart/osc/sub_pane_frame.h"
#include "chart/render/overlay_hooks.h"
#include "common/numbers.h"
#include "indicators/single.h"

namespace chart {

namespace {

using ind::single;

class Rules {
public:
    Rules(const ind::BarColumns& b, int n) : b_(b), n_(n) {}

    float O(int i) const { return b_.open[static_cast<std::size_t>(i)]; }
    float H(int i) const { return b_.high[static_cast<std::size_t>(i)]; }
    float L(int i) const { return b_.low[static_cast<std::size_t>(i)]; }
    float C(int i) const { return b_.close[static_cast<std::size_t>(i)]; }
    float V(int i) const { return b_.volume[static_cast<std::size_t>(i)]; }
    float CHG(int i) const { return b_.change[static_cast<std::size_t>(i)]; }

    // The mean volume of `count` bars ending at bar j: the running sum held
    // as a whole number after every addition, the mean rounded.
    std::int64_t avg_volume(int j, int count) const {
        double sum = 0;
        for (int i = j - count + 1; i <= j; ++i) sum = common::round_even(sum + V(i));
        return static_cast<std::int64_t>(common::round_even(sum / count));
    }

    // The highest high and lowest low of `count` bars ending at n (never
    // before bar 1); a lowest low of 0 becomes 9999 when asked.
    struct Range {
        float hi = 0, lo = 99999;
        float vmax = 0;
    };
    Range range(int count, bool zero_low_to_9999) const {
        Range r;
        for (int i = std::max(n_ - count + 1, 1); i <= n_; ++i) {
            r.hi = std::max(r.hi, H(i));
            r.lo = std::min(r.lo, L(i));
            r.vmax = std::max(r.vmax, V(i));
        }
        if (zero_low_to_9999 && r.lo == 0) r.lo = 9999;
        return r;
    }

    // Volume-weighted presence of the nine bars before n in a price band.
    float score(float from, float to) const {
        const std::int64_t avg = avg10_;
        float sum = 0;
        for (int j = n_ - 1; j >= n_ - 9; --j) {
            const float mid = single((double(L(j)) + H(j)) / 2);
            if (mid >= from && mid <= to) sum = single(double(sum) + (avg <= 0 ? 0.0 : double(V(j)) / double(avg)));
        }
        return sum;
    }

    void prepare() {
        avg10_ = n_ < 10 ? 9999999 : avg_volume(n_, 10);
        const float c = C(n_);
        score_up = score(single(1.01 * c), single(1.08 * c));
        const bool jumped = CHG(n_) >= single(0.04 * C(n_ - 1));
        score_down = score(single((jumped ? 0.95 : 0.965) * c), single(0.99 * c));
    }

    float score_up = 0, score_down = 0;

    bool rule_u1() const {
        for (int j = n_ - 14; j <= n_ - 1; ++j)
            if (!(H(n_) >= H(j) && V(n_) >= V(j))) return false;
        return true;
    }

    bool rule_u2() const {
        const Range r = range(59, true);
        const float wide = single((double(r.hi) - r.lo) / r.lo);
        if (!(wide >= 0.25f && n_ >= 10) || r.hi == r.lo) return false;
        for (const int j : {n_, n_ - 1, n_ - 2}) {
            if (j - 6 < 1) return false;
            if (CHG(j) >= single(0.02 * C(j - 1))) return false;
            float top = H(j - 1);
            int walked = 0;
            int s = j - 6;
            bool flagged = false;
            for (int i = j - 1; i >= j - 5; --i) {
                if (C(i) > single(1.01 * O(i))) {
                    s = i;
                    break;
                }
                ++walked;
                top = std::max(top, H(i));
                if (CHG(i) <= single(-0.03 * C(i - 1)) || double(C(i)) - O(i) >= single(0.03 * C(i - 1)) ||
                    L(i - 1) > H(i))
                    flagged = true;
            }
            if (score_up >= 8 && walked >= 1) flagged = true;
            if (flagged && C(s) > 0 && single((double(top) - C(j - 1)) / C(s)) >= 0.04f &&
                single((double(top) - r.lo) / (double(r.hi) - r.lo)) >= 0.88f)
                return true;
        }
        return false;
    }

    // Rule U3; leaves the 79-bar range for the D rules.
    bool rule_u3(Range& r79) const {
        r79 = range(79, true);
        if (n_ - 15 < 1) return false;
        const Range r60 = range(60, false);
        const double vmax60 = common::round_even(r60.vmax);
        const double avg16 = double(avg_volume(n_, 16));
        return V(n_) == vmax60 && H(n_) == r60.hi && V(n_) >= single(2.5 * avg16);
    }

    double ma20(int j) const {
        double sum = 0;
        for (int i = j - 19; i <= j; ++i) sum += C(i);
        return single(sum / 20);
    }

    bool rules_d(const Range& r79) const {
        if (!(single((double(r79.hi) - r79.lo) / r79.lo) > 0.1f && n_ >= 20)) return false;
        // The 20-bar mean of bar n serves both bars.
        const double ma = ma20(n_);
        for (const int j : {n_, n_ - 1}) {
            const float pos = single((double(C(j)) - r79.lo) / r79.lo);
            int gaps = 0;
            for (int i = j; i >= j - 2; --i) gaps += L(i) > H(i - 1);
            if (pos <= 0.3f && gaps >= 2) return true;
            if (C(n_) > ma && C(j) > ma && C(j - 1) < ma && (C(j) >= single(1.015 * O(j)) || L(j) > C(j - 1)) &&
                V(j) >= single(1.2 * double(avg_volume(j, 10))) && pos <= 0.25f && score_up < 5) {
                bool below = true;
                for (int i = j - 8; i <= j - 1; ++i) below = below && H(i) <= C(j);
                if (below) return true;
            }
            if (j == n_ && score_down >= 5 && pos <= 0.2f && C(n_) > O(n_)) {
                bool near = true;
                for (int i = n_ - 6; i <= n_ - 1; ++i) near = near && single(0.99 * H(i)) <= C(n_);
                if (near) return true;
            }
        }
        return false;
    }

    // The 39-bar test of rules P1 and P2.
    bool narrow39() const {
        const Range r = range(39, false);
        if (!(double(r.hi) - r.lo > 0) || r.lo == 0) return false;
        return single((double(L(n_)) - r.lo) / (double(r.hi) - r.lo)) < 0.95f &&
               single((double(r.hi) - r.lo) / r.lo) <= 0.21f;
    }

    std::string rules_p(const std::function<bool(int)>& put) const {
        const bool sp1 = put(n_ - 1);
        const bool sp0 = put(n_);
        if (sp0 && narrow39()) return "D";
        if (!sp1) return {};
        const Range r6 = range(6, false);
        if (C(n_) >= O(n_) && C(n_) >= H(n_ - 1)) {
            if (double(r6.hi) - r6.lo > 0 && H(n_) <= single(1.18 * r6.lo) && score_up <= 4.5f && narrow39())
                return "D";
        } else if (C(n_) <= O(n_) && C(n_) <= L(n_ - 1)) {
            if (double(r6.hi) - r6.lo > 0 && L(n_) >= single(0.82 * r6.hi) && score_down <= 4.5f) return "U";
        }
        return {};
    }

private:
    const ind::BarColumns& b_;
    int n_;
    std::int64_t avg10_ = 0;
};

}  // namespace

std::string test_pres_signal(const ind::BarColumns& bars, int n, int period_mode,
                             const std::function<bool(int)>& put_signal) {
    if (period_mode != 1 && period_mode != 2) return {};
    if (n - 14 < 1 || n >= bars.size()) return {};
    Rules r(bars, n);
    r.prepare();
    std::string mark;
    if (r.rule_u1()) mark = "U";
    if (mark.empty()) {
        if (r.score_up >= 4.5f) {
            if (r.rule_u2()) mark = "U";
        } else {
            Rules::Range r79;
            if (r.rule_u3(r79)) mark = "U";
            else if (r.rules_d(r79)) mark = "D";
        }
    }
    if (mark.empty() && n > 40) mark = r.rules_p(put_signal);
    return mark;
}

void draw_pres_signals(f_pan&, const ChartView& s, int i, std::string& sig) {
    sig = test_pres_signal(disp_columns(s), i, s.period_mode, [&](int k) {
        int result = 0;
        test_put_signal(s, k, result);
        return result == -1;
    });
}

}  // namespace chart
