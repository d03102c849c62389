// The strategy 7 overlay: top and bottom passes, and the pattern pass with
// its confirmation, marks and KD hooks.

#include "chart/overlay/top_bottom_marks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "chart/frame_marks.h"
#include "chart/overlay/cci_bali_kept.h"
#include "chart/overlay/kept_overlays.h"
#include "chart/render/overlay_hooks.h"
#include "chart/strategy_marks/work_series.h"
#include "common/numbers.h"
#include "indicators/chart_math.h"
#include "indicators/simd_lanes.h"
#include "indicators/through_float.h"
#include "indicators/single.h"
#include "indicators/window_extremes.h"
#include "ui/canvas.h"
#include "ui/palette.h"

namespace chart {

namespace {

using ind::single;

// The CCI list of a run starts this many bars before its first worked bar.
constexpr int kCciBack = 80;

OverlayBars bars_of(const OverlayColumns& cols, int last_bar) {
    OverlayBars b;
    b.view = ind::bars_view(cols.cols, last_bar);
    b.last_bar = last_bar;
    return b;
}

// Where the frame puts a decided mark (what the passes drew there).
TopBottomMark place_mark(const OverlayFrame& f, const OverlayBars& b, const TopBottomDecision& d) {
    const double x = f.calc_bar_x(d.bar);
    const double price_y = f.calc_price_y(d.above ? b.high(d.bar) : b.low(d.bar));
    if (!d.rounded) return {x - 70, d.above ? price_y - 200 : price_y + 50, d.glyph, std::nullopt};
    const double y = common::round_even(price_y);
    TopBottomMark m{x - 70, d.above ? y - 200 : y + 50, d.glyph, std::nullopt};
    if (d.circle) m.circle = TopBottomMark::Centre{x, d.above ? y - 140 : y + 150};
    return m;
}

// A value of a bar worked at most once in a run: bars lo..hi are kept as
// they are first worked (the places made at the first), any other bar is
// worked each time it is asked for (a work that throws keeps nothing).
template <class T>
class BarMemo {
public:
    void cover(int lo, int hi) {
        lo_ = lo;
        n_ = static_cast<std::size_t>(std::max(hi - lo + 1, 0));
    }
    template <class Fn>
    T get(int bar, Fn&& work) {
        const auto at = static_cast<std::size_t>(bar - lo_);
        if (bar < lo_ || at >= n_) return work(bar);
        if (have_.empty()) {
            values_.assign(n_, T{});
            have_.assign(n_, 0);
        }
        if (!have_[at]) {
            values_[at] = work(bar);
            have_[at] = 1;
        }
        return values_[at];
    }

    // The values of bars lo..to at once: `fill(lo, to, out)` writes them.
    template <class Fill>
    void fill(int to, Fill&& fill) {
        const int n = std::min(to - lo_ + 1, static_cast<int>(n_));
        if (n <= 0) return;
        values_.assign(n_, T{});
        have_.assign(n_, 0);
        std::fill_n(have_.begin(), n, 1);
        fill(lo_, lo_ + n - 1, values_.data());
    }

private:
    int lo_ = 0;
    std::size_t n_ = 0;
    std::vector<T> values_;
    std::vector<char> have_;
};

// How a run works: `plain` works every value where a bar asks for it, as
// the rules read (the KD of a bar written to the work rows at each ask, the
// 20-bar means and the CCI's range summed afresh); otherwise the top and
// bottom passes test the next bar's turn before a bar's other steps, and
// each bar's value is worked once for the run: the J values of the KDs from
// WorkKdSeries::j_tails, eight bars side by side, with the work rows
// written by the run's last KD when anything reads them, the CCI's 66-bar
// range by a window's extremes.
enum class RunWork { plain, once };

// The passes' work on the work rows `rows`: each bar's decisions go to the
// TopBottomBarWork it is worked into and, with a `live` paint, laid out there
// as they are made.
class TopBottomRun {
public:
    using Work = int (TopBottomRun::*)(int);

    TopBottomRun(const ChartView& view, strategy_marks::SigRows& rows, const OverlayFrame& f,
                 const OverlayColumns& cols, TopBottomPaint* live, RunWork how = RunWork::once,
                 const CciBarFacts* kd_facts = nullptr)
        : view_(view),
          rows_(rows),
          live_(live),
          f_(f),
          cols_(cols),
          b_(bars_of(cols, f.last_bar)),
          end_(f.end_bar),
          once_(how == RunWork::once),
          kd_tails_(kd_facts, cols.cols) {
        // The passes read the means of bars from 21 before the first worked
        // bar to two after the last, the KDs of the bars after them.
        const int lo = f.start - 21, hi = f.last_worked() + 2;
        ma20_.cover(lo, hi);
        v20_.cover(lo, hi);
        ten_.cover(f.start, f.last_worked());
        tails_lo_ = f.start + 1;
        tails_n_ = static_cast<std::size_t>(std::max(f.last_worked() - f.start + 1, 0));
    }

    // For a run over most bars: nearly every bar reads its 20-bar mean and
    // the one before, worked side by side up front for the bars of the
    // columns' rows; the pattern pass's CCI ranges are then made with the
    // CCI.
    void means_up_front() {
        if (!once_) return;
        whole_run_ = true;
        ma20_.fill(b_.view.close.rows - 1,
                   [&](int from, int to, float* out) { ind::means_fixed_divisor(b_.view.close, 20, from, to, out); });
    }

    // Bar i of one pass.
    void work(Work w, int i, TopBottomBarWork& into) {
        into = {};
        bar_ = &into;
        try {
            (this->*w)(i);
        } catch (const std::domain_error&) {
            // A zero divisor: the bar is skipped.
        } catch (const ind::RowBeforeSeries&) {
            // A window reaching before the first bar (or a CCI before the
            // list's first window): the bar lacks the bars its rules read,
            // and is skipped.
        }
    }
    // Every bar of one pass, into table[i - start].
    void pass(Work w, std::vector<TopBottomBarWork>& table) {
        table.assign(static_cast<std::size_t>(std::max(f_.last_worked() - f_.start + 1, 0)), {});
        for (int i = f_.start; i <= f_.last_worked(); ++i) work(w, i, table[static_cast<std::size_t>(i - f_.start)]);
    }

    int top_bar(int i) { return turn_bar(i, true); }
    int bottom_bar(int i) { return turn_bar(i, false); }

    void build_cci() {
        cci_ = top_bottom_cci(b_, f_.start, end_);
        cci_range_.clear();
        cci_range_asks_ = 0;
        if (whole_run_) build_cci_range();
    }
    TopBottomCci& cci() { return cci_; }

    // The work rows as the run's last KD leaves them.
    void bring_rows() const {
        if (!stale_) return;
        (*kd_)(rows_, stale_bar_);
        stale_ = false;
    }

    int pattern_bar(int k) {
        if (live_) live_->yellow = true;
        const int pending = pattern_rules(k);
        confirm(k, pending);
        return 0;
    }

private:
    float O(int k) const { return b_.open(k); }
    float H(int k) const { return b_.high(k); }
    float L(int k) const { return b_.low(k); }
    float C(int k) const { return b_.close(k); }
    float V(int k) const { return b_.volume(k); }
    bool has(int k) const { return k <= b_.last_bar; }
    float ret(int k) const { return overlay_ratio_single(double(C(k)) - C(k - 1), C(k - 1)); }
    float ma20(int k) const {
        if (!once_) return ind::calc_avg_close(b_.view, 20, k);
        return ma20_.get(k, [&](int bar) { return ind::mean_fixed_divisor(b_.view.close, 20, bar); });
    }
    float v20(int k) const {
        if (!once_) return ind::calc_avg_qty(b_.view, 20, k);
        return v20_.get(k, [&](int bar) { return ind::mean_fixed_divisor(b_.view.volume, 20, bar); });
    }
    TenBarVolume ten_bar(int i) const {
        if (!once_) return ten_bar_volume(b_, i);
        return ten_.get(i, [&](int bar) { return ten_bar_volume(b_, bar); });
    }
    float slope(int k) const { return overlay_ratio_single(double(ma20(k)) - ma20(k - 1), ma20(k - 1)); }
    float cci(int k) const { return cci_.at(k); }

    // J(t) after calc_work_kd(k + 1, 9), t = k - 5 .. k + 1 (the run's
    // stochastic values made once, at its first KD).
    void load_j(int k) {
        if (!kd_) kd_.emplace(cols_.cols, 9);
        bar_->kd = true;
        kd_bar_ = k;
        tail_ = once_ ? j_tail(k + 1) : nullptr;
        if (tail_) {
            // The rows this KD writes are written when read.
            stale_ = true;
            stale_bar_ = k + 1;
            return;
        }
        // A KD that reads the rows an earlier one left (one of a bar past
        // the columns' last row) finds them written.
        bring_rows();
        (*kd_)(rows_, k + 1);
    }
    float J(int t) const {
        const int u = kd_bar_ + 1 - t;  // rows before kKdRow
        if (tail_ && u >= 0 && u < strategy_marks::WorkKdSeries::kJTail) return (*tail_)[static_cast<std::size_t>(u)];
        bring_rows();
        return rows_[static_cast<std::size_t>(149 + t - kd_bar_)].val2;
    }
    // The J values of the KD of `bar` when they are worked from the seed
    // alone (none: the rows tell them), eight bars at a time.
    const strategy_marks::WorkKdSeries::JTail* j_tail(int bar) {
        const auto at = static_cast<std::size_t>(bar - tails_lo_);
        if (bar < tails_lo_ || at >= tails_n_) return nullptr;
        if (tails_.empty()) {
            tails_.assign(tails_n_, std::nullopt);
            tails_have_.assign(tails_n_, 0);
        }
        if (!tails_have_[at]) {
            const int last = std::min(bar + 7, tails_lo_ + static_cast<int>(tails_n_) - 1);
            const auto got = kd_tails_(*kd_, bar, last);
            for (std::size_t i = 0; i < got.size(); ++i) {
                tails_[at + i] = got[i];
                tails_have_[at + i] = 1;
            }
        }
        return tails_[at] ? &*tails_[at] : nullptr;
    }

    // The highest and lowest CCI of the 66 bars ending at k (from -99999 and
    // 99999 up and down). A run that asks for more than a few bars' ranges
    // (one that works the whole view, not a few bars after a scroll) makes
    // those of every worked bar at once.
    std::pair<float, float> cci_range(int k) {
        if (once_ && cci_range_.empty() && ++cci_range_asks_ > 16) build_cci_range();
        const auto at = static_cast<std::size_t>(k - f_.start);
        if (k >= f_.start && at < cci_range_.size()) return cci_range_[at];
        float hc = -99999, lc = 99999;
        for (int b = k - 65; b <= k; ++b) hc = std::max(hc, cci(b));
        for (int b = k - 65; b <= k; ++b) lc = std::min(lc, cci(b));
        return {hc, lc};
    }
    // The ranges of the worked bars, by a window's extremes over the CCI
    // list; none when the list holds a NaN (the loops then take it as they
    // meet it) or the bars' windows leave it.
    void build_cci_range() {
        const int first = f_.start, last = f_.last_worked();
        if (last < first) return;
        const std::vector<float>& p = cci_.places;
        const int n = static_cast<int>(p.size()) - 1;
        const auto place = [&](int bar) { return (n - 8) - (cci_.end_bar - bar); };
        const int a0 = place(first - 65), a1 = place(last);
        if (a0 < 1 || a1 > n - 8) return;
        for (int a = a0; a <= a1; ++a)
            if (std::isnan(p[static_cast<std::size_t>(a)])) return;
        ind::WindowExtreme<true> hi(p, 66);
        ind::WindowExtreme<false> lo(p, 66);
        cci_range_.reserve(static_cast<std::size_t>(last - first + 1));
        for (int a = a0; a <= a1; ++a) {
            hi.push(a);
            lo.push(a);
            if (a < place(first)) continue;
            const float h = hi.value(), l = lo.value();
            cci_range_.emplace_back(-99999.0f < h ? h : -99999.0f, l < 99999.0f ? l : 99999.0f);
        }
    }

    // The next-bar checks of bar b: a fall (rise) of f; or_equal lets the
    // close of bar b + 1 equal that of bar b.
    bool fall(int b, float f, bool or_equal = false) const {
        const float c1 = C(b + 1), c0 = C(b);
        if (!has(b + 1) || !(or_equal ? c1 <= c0 : c1 < c0)) return false;
        return c1 <= single(f * c0) || O(b + 1) > single(1.01 * c1);
    }
    bool rise(int b, float f, bool or_equal = false) const {
        const float c1 = C(b + 1), c0 = C(b);
        if (!has(b + 1) || !(or_equal ? c1 >= c0 : c1 > c0)) return false;
        return c1 >= single(f * c0) || c1 > single(1.01 * O(b + 1));
    }
    bool next_volume_ok(int k) const { return !(k < end_ && V(k + 1) <= single(0.5 * v20(k + 1))); }

    // A mark of bar b; its circle is added once it is known.
    void mark(int b, bool above, bool rounded, const char* glyph) {
        bar_->marks.push_back({b, above, rounded, false, glyph});
        if (!live_) return;
        live_->yellow = true;
        live_->marks.push_back(place_mark(f_, b_, bar_->marks.back()));
    }
    void add_circle() {
        bar_->marks.back().circle = true;
        if (live_) live_->marks.back() = place_mark(f_, b_, bar_->marks.back());
    }

    // The pen at the corner of a mark of passes 1 and 2 (a yellow point),
    // then the glyph.
    void turn_mark(int b, bool above, const char* glyph) { mark(b, above, false, glyph); }

    int turn_bar(int i, bool top) {
        const float c0 = C(i), c1 = C(i - 1);
        if (top ? !(c0 < single(1.066 * c1)) : !(c0 > single(0.933 * c1))) return 0;
        const bool turns = i == end_ || (top ? fall(i, 0.98f) : rise(i, 1.02f));
        // The next bar's test first: it reads no row before the bar, and
        // from bar 9 on the steps before it read none before row 0 (they
        // fail only on a zero divisor, which skips the bar all the same).
        if (once_ && !turns && i >= 9) return 0;
        if (!qualifies(i, top)) return 0;
        if (!turns) return 0;
        load_j(i);
        if (!next_volume_ok(i)) return 0;
        const float r1 = ret(i + 1), s = slope(i), m = ma20(i);
        if (top) {
            if ((r1 >= -0.015f && s >= 0.007f) || (J(i) >= 100 && L(i + 1) >= L(i)) || !(J(i + 1) < J(i))) return 0;
            if (!(overlay_ratio_single(double(m) - c0, m) < 0.15f)) return 0;
        } else {
            if ((r1 <= 0.015f && s <= -0.007f) || (J(i) <= 0 && H(i + 1) <= H(i)) || !(J(i + 1) > J(i))) return 0;
            if (!(overlay_ratio_single(double(c0) - m, m) < 0.15f)) return 0;
        }
        const char* glyph = "";
        if (i == end_) glyph = top ? "▽" : "△";
        else if (top ? top_confirmed(i) : bottom_confirmed(i)) glyph = top ? "▼" : "▲";
        turn_mark(i, top, glyph);
        return 0;
    }

    // Steps 2 and 3 of the top and bottom passes.
    bool qualifies(int i, bool top) const {
        int m = 0;
        for (int k = i - 1; k >= i - 3 && m == 0; --k)
            if (top ? C(k) >= O(k) : C(k) <= O(k)) m = k;
        const TenBarVolume a = ten_bar(i);
        if (m != 0) {
            if (top && C(i) >= O(i) && H(i) >= H(m) && V(i) <= single(0.825 * V(m))) return true;
            if (!top) {
                if (!a.calm) throw std::domain_error("no volume");
                if (C(i) <= O(i) && V(i) <= single(0.65 * *a.calm)) return true;
            }
        }
        const float shadow = top ? single(double(H(i)) - C(i)) : single(double(C(i)) - L(i));
        const float c1 = C(i - 1);
        const auto surge = [&](double vol_f, double shadow_f) {
            return V(i) >= single(vol_f * a.mean) && shadow >= single(shadow_f * c1);
        };
        if (top) {
            float h7 = 0;
            for (int k = i - 6; k <= i; ++k) h7 = std::max(h7, H(k));
            return H(i) >= single(0.99 * h7) && (surge(1.8, 0.01) || surge(1.2, 0.02));
        }
        float l7 = 9999;
        for (int k = i - 6; k <= i; ++k) l7 = std::min(l7, L(k));
        return L(i) <= single(1.01 * l7) && (surge(1.3, 0.01) || surge(0.95, 0.02));
    }

    bool bottom_confirmed(int k) const { return has(k + 1) && (C(k + 1) > H(k) || ret(k + 1) >= 0.01f) && J(k) <= 90; }
    bool top_confirmed(int k) const { return has(k + 1) && (C(k + 1) < L(k) || ret(k + 1) <= -0.01f) && J(k) >= 10; }

    // ---- pass 3

    // Rules 1 to 14 of bar k: the pending mark they leave (hollow glyphs on
    // end_bar are printed here).
    int pattern_rules(int k) {
        int pending = 0;
        const float m0 = ma20(k), m1 = ma20(k - 1);
        const float slope_bp = single(double(overlay_ratio_single(double(m0) - m1, m1)) * 10000);
        const float c0 = C(k), cp = C(k - 1), h0 = H(k), l0 = L(k);
        const float cci0 = cci(k), cci1 = cci(k - 1);
        const auto [hc, lc] = cci_range(k);
        const float upper = single(hc - single(0.15 * (double(hc) - lc)));
        const float lower = single(lc + single(0.15 * (double(hc) - lc)));
        const bool at_end = k == end_;
        const auto act = [&](bool holds, bool checked, bool above, int value, bool corner = true) {
            if (!holds || !(at_end || checked)) return;
            if (at_end) {
                if (corner) hollow(k, above);
                return;
            }
            pending = value;
        };
        const bool blow_off = h0 == c0 && c0 >= single(1.06 * cp);
        const bool wash_out = l0 == c0 && c0 <= single(0.94 * cp);
        act(cci0 > cci1 && l0 < L(k - 1), rise(k, 1.02f), false, 1);
        act(cci0 < cci1 && l0 > L(k - 1), fall(k, 0.98f), true, -1);
        act(cci0 > upper && !blow_off, fall(k, 0.9825f, true), true, -1);
        act(cci0 < cci1 && h0 > H(k - 1) && !blow_off, fall(k, 0.9825f, true), true, -1);
        act(cci0 < lower && !wash_out, rise(k, 1.0175f, true), false, 1);
        act(cci0 > cci1 && l0 < L(k - 1) && !wash_out, rise(k, 1.0175f, true), false, 1);
        // The breakouts from a sloping average need the bar after k.
        if (has(k + 1)) {
            const float r1 = ret(k + 1);
            act((slope_bp >= 50 || (c0 <= 25 && slope_bp >= 25)) && cp > m0 && C(k + 1) > h0 && r1 >= 0.02f &&
                    cci0 < cci1,
                true, false, 2);
            act((slope_bp <= -50 || (c0 <= 25 && slope_bp <= -25)) && cp < m0 && C(k + 1) < l0 && r1 <= -0.02f &&
                    cci0 > cci1,
                true, true, -2);
        }

        load_j(k);
        const float o0 = O(k), op = O(k - 1), cpp = C(k - 2);
        if (J(k - 1) <= 45 && op > cp && overlay_ratio_single(double(op) - cp, cpp) >= 0.015f &&
            V(k - 1) >= v20(k - 1) && c0 > o0 && overlay_ratio_single(double(c0) - o0, cp) >= 0.025f && c0 > H(k - 1))
            pending = 3;
        if (J(k - 1) >= 55 && cp > op && overlay_ratio_single(double(cp) - op, cpp) >= 0.015f &&
            V(k - 1) >= v20(k - 1) && o0 > c0 && overlay_ratio_single(double(o0) - c0, cp) >= 0.025f && c0 < L(k - 1))
            pending = -3;
        if (pending == 0 && J(k) > 0 && J(k) <= 22 && k < end_ && L(k + 1) > h0) pending = 3;
        if (pending == 0 && J(k) >= 78 && J(k) < 100 && k < end_ && H(k + 1) < l0) pending = -3;
        if (pending == 0) {
            int gap = 0;
            if (J(k) > 20 && h0 < L(k - 1) && overlay_ratio_single(double(o0) - c0, cp) >= 0.03f &&
                overlay_ratio_single(double(c0) - l0, cp) < 0.01f)
                gap = -1;
            if (J(k) < 80 && l0 > H(k - 1) && overlay_ratio_single(double(c0) - o0, cp) >= 0.03f &&
                overlay_ratio_single(double(h0) - c0, cp) < 0.01f)
                gap = 1;
            pending = gap;
        }
        return pending;
    }

    // A hollow glyph of a pattern rule on end_bar.
    void hollow(int k, bool above) { mark(k, above, false, above ? "▽" : "△"); }

    // The marks of pass 3 and their weekly circles.
    void bottom_mark(int k) {
        mark(k, false, true, "▲");
        if (circled(k, 1)) add_circle();
    }
    void top_mark(int k, bool solid) {
        mark(k, true, true, solid ? "▼" : "▽");
        if (solid && circled(k, -1)) add_circle();
    }
    bool circled(int k, int dir) {
        if (view_.period_mode != 2) return false;
        bar_->osc = true;
        return strategy_marks::test_osc_dir(rows_, cols_.cols, k, dir) == -1;
    }
    void top_placement(int k) {
        if (slope(k) < 0.002f) return top_mark(k, true);
        if (k >= end_ - 1) return top_mark(k, false);
        const bool no_mark = (ret(k + 1) > -0.03f || ret(k + 2) > 0.02f) &&
                             (H(k + 2) <= H(k + 1) || C(k + 2) >= C(k + 1)) &&
                             (H(k + 2) > H(k + 1) || H(k + 2) >= H(k));
        if (!no_mark) top_mark(k, true);
    }

    // A pending mark that the bars around it do not support becomes 0.
    int cancelled(int k, int pending) const {
        if (pending == 0 || std::abs(pending) == 3) return pending;
        const float o1 = O(k - 1), c1 = C(k - 1), c0 = C(k);
        const bool up = pending > 0;
        const float body = up ? single(double(o1) - c1) : single(double(c1) - o1);
        const float third = overlay_ratio_single(body, 3);
        const bool a = overlay_ratio_single(body, C(k - 2)) < 0.03f ||
                       (up ? c0 >= single(1.005 * c1) : c0 <= single(0.995 * c1)) ||
                       (up ? C(k + 1) > single(double(c1) + third) : C(k + 1) < single(double(c1) - third)) ||
                       V(k + 1) >= single(0.8 * V(k - 1)) || V(k) >= single(0.9 * V(k - 1));
        const float j = J(k), s = slope(k), r1 = ret(k + 1);
        const bool bb = up ? (j > 0 || H(k + 1) > H(k)) && j > -8 && (s > -0.007f || r1 > 0.015f)
                           : (j < 100 || L(k + 1) < L(k)) && j < 108 && (s < 0.007f || r1 < -0.015f);
        return a && bb ? pending : 0;
    }

    bool thin_counter_bar(int k, bool up) const {
        const float thin = single(0.35 * v20(k));
        return up ? J(k) > 0 && C(k) < O(k) && V(k) <= thin : J(k) < 100 && C(k) > O(k) && V(k) <= thin;
    }

    void confirm(int k, int pending) {
        pending = cancelled(k, pending);
        const float c0 = C(k), m = ma20(k);
        switch (pending) {
        case 1:
            if (!thin_counter_bar(k, true) && J(k + 1) > J(k) && overlay_ratio_single(double(c0) - m, m) < 0.15f &&
                next_volume_ok(k) && !(cci(k) < cci(k - 1) && J(k) < J(k - 1)) && bottom_confirmed(k))
                bottom_mark(k);
            break;
        case -1:
            if (!thin_counter_bar(k, false) && J(k + 1) < J(k) && overlay_ratio_single(double(m) - c0, m) < 0.15f &&
                next_volume_ok(k) && !(cci(k) > cci(k - 1) && J(k) > J(k - 1)) && top_confirmed(k))
                top_placement(k);
            break;
        case 2:
            if (next_volume_ok(k) && bottom_confirmed(k)) bottom_mark(k);
            break;
        case -2:
            if (next_volume_ok(k) && top_confirmed(k)) top_placement(k);
            break;
        case 3: bottom_mark(k); break;
        case -3: top_mark(k, true); break;
        default: break;
        }
        if (k < end_) kd_hooks(k);
    }

    // Rules 15 and 16: J turning after four steps one way.
    void kd_hooks(int k) {
        const std::span<const float> change = cols_.cols.change;
        const auto chg = [&](int b) { return change[static_cast<std::size_t>(b)]; };
        const float j = J(k);
        int down = 0, up = 0;
        for (int b = k - 3; b <= k; ++b) down += chg(b)<0, up += chg(b)> 0;
        const bool falling = J(k - 4) > J(k - 3) && J(k - 3) > J(k - 2) && J(k - 2) > J(k - 1) && J(k - 1) > j;
        const bool rising = J(k - 4) < J(k - 3) && J(k - 3) < J(k - 2) && J(k - 2) < J(k - 1) && J(k - 1) < j;
        if (j >= -3 && j < 20 && falling && J(k + 1) > j && (J(k - 4) - j >= 65 || J(k - 5) - j >= 65) &&
            chg(k + 1) > 0 && next_volume_ok(k) && down >= 3 && !thin_counter_bar(k, true) && cci(k) >= cci(k - 1) &&
            bottom_confirmed(k))
            bottom_mark(k);
        if (j > 80 && j <= 103 && rising && J(k + 1) < j && (j - J(k - 4) >= 65 || j - J(k - 5) >= 65) &&
            chg(k + 1) < 0 && next_volume_ok(k) && up >= 3 && !thin_counter_bar(k, false) && cci(k) <= cci(k - 1) &&
            top_confirmed(k))
            top_placement(k);
    }

    const ChartView& view_;
    strategy_marks::SigRows& rows_;
    TopBottomPaint* live_;
    const OverlayFrame& f_;
    const OverlayColumns& cols_;
    OverlayBars b_;
    TopBottomBarWork* bar_ = nullptr;
    int end_;
    bool once_;
    bool whole_run_ = false;  // means_up_front: the run works most bars
    int kd_bar_ = 0;
    std::optional<strategy_marks::WorkKdSeries> kd_;
    KeptKdTails kd_tails_;
    TopBottomCci cci_;
    // RunWork::once: the values worked for the run.
    mutable BarMemo<float> ma20_, v20_;
    mutable BarMemo<TenBarVolume> ten_;
    int tails_lo_ = 0;
    std::size_t tails_n_ = 0;
    std::vector<std::optional<strategy_marks::WorkKdSeries::JTail>> tails_;
    std::vector<char> tails_have_;
    const strategy_marks::WorkKdSeries::JTail* tail_ = nullptr;  // of the last KD; null: the rows hold it
    mutable bool stale_ = false;                                 // the rows lack the KD of stale_bar_
    mutable int stale_bar_ = 0;
    std::vector<std::pair<float, float>> cci_range_;  // [bar - start]
    int cci_range_asks_ = 0;
};

}  // namespace

float TopBottomCci::at(int bar) const {
    const int n = static_cast<int>(places.size()) - 1;
    const int q = (n - 8) - (end_bar - bar);
    // Place 0 is the seed before the first window, not a bar's value.
    if (q < 1) throw ind::RowBeforeSeries("the CCI of bar " + std::to_string(bar) + " before the list's first window");
    return places.at(static_cast<std::size_t>(q));
}

namespace {

#if IND_HAS_WIDE_LANES
// The windows of nine typical prices starting at t[j] .. t[j + 3], one a
// lane, each taking the plain loop's steps on doubles and rounding through
// float where it stores a single: the sum, the mean, the deviation (into
// dev[j..]) and the window's value were it to have a deviation (value[j..]).
IND_TARGET_AVX2 void cci_windows_4(const float* t, int j, float* value, float* dev) {
    const __m256d sign = _mm256_set1_pd(-0.0);
    __m256d sum = _mm256_setzero_pd();
    for (int q = 0; q < 9; ++q) sum = ind::through_float(_mm256_add_pd(sum, _mm256_cvtps_pd(_mm_loadu_ps(t + j + q))));
    const __m256d mean = ind::through_float(_mm256_div_pd(sum, _mm256_set1_pd(9.0)));
    __m256d d = _mm256_setzero_pd();
    for (int q = 0; q < 9; ++q) {
        const __m256d x = _mm256_sub_pd(_mm256_cvtps_pd(_mm_loadu_ps(t + j + q)), mean);
        d = ind::through_float(_mm256_add_pd(d, _mm256_andnot_pd(sign, x)));
    }
    d = ind::through_float(_mm256_div_pd(d, _mm256_set1_pd(9.0)));
    const __m256d last = _mm256_sub_pd(_mm256_cvtps_pd(_mm_loadu_ps(t + j + 8)), mean);
    _mm_storeu_ps(value + j, _mm256_cvtpd_ps(_mm256_div_pd(last, _mm256_mul_pd(d, _mm256_set1_pd(0.015)))));
    _mm_storeu_ps(dev + j, _mm256_cvtpd_ps(d));
}
#endif

}  // namespace

TopBottomCci top_bottom_cci(const OverlayBars& b, int from, int end_bar) {
    TopBottomCci out{from, end_bar, {0}};
    // From row 0 at the earliest: a run that starts within the first bars
    // has CCI values from the first window the rows hold.
    for (int bar = std::max(from - kCciBack, 0); bar <= end_bar; ++bar)
        out.places.push_back(single((double(b.low(bar)) + b.high(bar) + b.close(bar)) / 3));
    std::vector<float>& p = out.places;
    const int n = static_cast<int>(p.size()) - 1;
    const auto at = [&](int q) -> float& { return p[static_cast<std::size_t>(q)]; };
    int j = 1;
#if IND_HAS_WIDE_LANES
    // Window j reads places j..j + 8, none of them written yet (place j is
    // written after it): every window's sums come from the typical prices,
    // four windows side by side, and a window without deviation then
    // repeats the value before it.
    if (ind::kernel_lanes() != ind::Lanes::plain && n - 8 >= 4) {
        const std::vector<float> typical = p;
        std::vector<float> value(typical.size()), dev(typical.size());
        for (; j + 3 <= n - 8; j += 4) cci_windows_4(typical.data(), j, value.data(), dev.data());
        for (int q = 1; q < j; ++q)
            at(q) = dev[static_cast<std::size_t>(q)] == 0 ? at(q - 1) : value[static_cast<std::size_t>(q)];
    }
#endif
    for (; j <= n - 8; ++j) {
        float sum = 0;
        for (int q = j; q <= j + 8; ++q) sum = single(double(sum) + at(q));
        const float mean = single(sum / 9.0);
        float dev = 0;
        for (int q = j; q <= j + 8; ++q) dev = single(double(dev) + std::abs(double(at(q)) - mean));
        dev = single(dev / 9.0);
        at(j) = dev == 0 ? at(j - 1) : single((double(at(j + 8)) - mean) / (double(dev) * 0.015));
    }
    return out;
}

namespace {

using Passes = std::array<std::vector<TopBottomBarWork>, 3>;
constexpr std::array<TopBottomRun::Work, 3> kPassWork{&TopBottomRun::top_bar, &TopBottomRun::bottom_bar,
                                                      &TopBottomRun::pattern_bar};

// The passes over the view's columns `cols` in their order, each bar's
// decisions into `passes`, the marks laid out in marks.top_bottom_paint as
// they are decided; works marks.sig_rows. Leaves the run's CCI in `cci`.
void run_passes(const ChartView& view, FrameMarks& marks, const OverlayFrame& f, const OverlayColumns& cols,
                Passes& passes, TopBottomCci& cci, RunWork how, const CciBarFacts* kd_facts = nullptr) {
    TopBottomRun run(view, marks.sig_rows, f, cols, &marks.top_bottom_paint, how, kd_facts);
    run.means_up_front();
    try {
        run.pass(kPassWork[0], passes[0]);
        run.pass(kPassWork[1], passes[1]);
        run.build_cci();
        run.pass(kPassWork[2], passes[2]);
    } catch (...) {
        run.bring_rows();
        throw;
    }
    run.bring_rows();
    marks.top_bottom_paint.yellow = true;
    cci = std::move(run.cci());
}

// The first row where two sets of six columns of a_rows and b_rows rows
// differ (a row only one holds differs); none: INT_MAX.
int first_changed_row(const std::vector<float>& a, int a_rows, const std::vector<float>& b, int b_rows) {
    const int rows = std::min(a_rows, b_rows);
    int first = a_rows == b_rows ? std::numeric_limits<int>::max() : rows;
    for (std::size_t c = 0; c < 6; ++c) {
        const float* x = a.data() + c * static_cast<std::size_t>(a_rows);
        const float* y = b.data() + c * static_cast<std::size_t>(b_rows);
        const int n = std::min(first, rows);
        if (const int at = first_difference(x, y, n); at < n) first = at;
    }
    return first;
}

// The work rows the passes leave: those they started from, with the rows
// of their last KD and last oscillator test worked again. A KD of the bar
// after the columns' last row writes only rows 140..150 and works the
// others from what they held: such KDs after the last whole one are worked
// again after it.
void hand_over_rows(strategy_marks::SigRows& rows, const ind::BarColumns& cols, const Passes& passes, int start) {
    std::vector<int> kd;  // the bars of the KDs from the last whole one on, newest first
    for (std::size_t p = passes.size(); p-- > 0 && (kd.empty() || kd.back() + 1 >= cols.size());)
        for (std::size_t i = passes[p].size(); i-- > 0 && (kd.empty() || kd.back() + 1 >= cols.size());)
            if (passes[p][i].kd) kd.push_back(start + static_cast<int>(i));
    for (std::size_t i = kd.size(); i-- > 0;) strategy_marks::calc_work_kd(rows, cols, kd[i] + 1, 9);
    for (std::size_t p = passes.size(); p-- > 0;)
        for (std::size_t i = passes[p].size(); i-- > 0;)
            if (passes[p][i].osc) {
                strategy_marks::test_osc_dir(rows, cols, start + static_cast<int>(i), 1);
                return;
            }
}

// What the passes leave in the drawing's marks.
struct TopBottomWork {
    TopBottomPaint paint;
    KeptBits<strategy_marks::SigRows> rows;
    bool operator==(const TopBottomWork&) const = default;
};

// The kept decisions taken up for this drawing, the bars that may read
// something else worked again; false when a bar's work fails (the drawing
// then works afresh).
bool take_up(KeptTopBottom& kept, const ChartView& view, FrameMarks& marks, const OverlayFrame& f,
             const OverlayColumns& cols, TopBottomKey& key, const CciBarFacts* kd_facts) {
    const int rows = key.rows;
    const int start = f.start, last = f.last_worked();
    const TopBottomKey& k = kept.key;
    const int kept_last = std::min(k.end_bar, k.last_bar);
    // A bar reads rows up to two after it (last_bar as the columns' rows
    // tell it), and end_bar.
    const int changed = first_changed_row(k.columns.value, k.rows, key.columns.value, rows);
    int from = changed == std::numeric_limits<int>::max() ? changed : changed - 2;
    if (k.end_bar != f.end_bar) from = std::min(from, std::min(k.end_bar, f.end_bar) - 1);
    const bool same = k == key;
    std::vector<char> redo(static_cast<std::size_t>(std::max(last - start + 1, 0)));
    for (int i = start; i <= last; ++i)
        redo[static_cast<std::size_t>(i - start)] = i >= from || i < k.start || i > kept_last;
    const bool cci = !same || std::find(redo.begin(), redo.end(), 1) != redo.end();

    strategy_marks::SigRows scratch = marks.sig_rows;
    TopBottomRun run(view, scratch, f, cols, nullptr, RunWork::once, kd_facts);
    // Most bars worked again (another stock): their means up front.
    if (static_cast<std::size_t>(std::count(redo.begin(), redo.end(), 1)) * 2 > redo.size()) run.means_up_front();
    // The kept bars' work at their places from the new first bar on (what a
    // failure leaves is worked afresh).
    Passes& passes = kept.passes;
    for (std::vector<TopBottomBarWork>& pass : passes) {
        const auto moved = static_cast<std::size_t>(std::abs(start - k.start));
        if (start > k.start) pass.erase(pass.begin(), pass.begin() + std::min(moved, pass.size()));
        else pass.insert(pass.begin(), moved, {});
        pass.resize(redo.size());
    }
    try {
        if (cci) {
            run.build_cci();
            // The kept bars' CCI values (bars up to 65 before them) differ
            // only where a run of windows without deviation repeats a value
            // from before the other view's first window.
            if (start != k.start) {
                const int to = std::min({from - 1, kept_last, last});
                for (int b = std::max(start, k.start) - 65; b <= to; ++b)
                    if (!same_bits(run.cci().at(b), kept.cci.at(b)))
                        for (int i = std::max(b, start); i <= std::min(b + 65, last); ++i)
                            redo[static_cast<std::size_t>(i - start)] = 1;
            }
        }
        for (std::size_t p = 0; p < passes.size(); ++p)
            for (std::size_t at = 0; at < redo.size(); ++at)
                if (redo[at]) run.work(kPassWork[p], start + static_cast<int>(at), passes[p][at]);
    } catch (...) {
        return false;
    }
    const OverlayBars b = bars_of(cols, f.last_bar);
    TopBottomPaint& out = marks.top_bottom_paint;
    for (const std::vector<TopBottomBarWork>& pass : passes)
        for (const TopBottomBarWork& bar : pass)
            for (const TopBottomDecision& d : bar.marks) out.marks.push_back(place_mark(f, b, d));
    out.yellow = true;
    hand_over_rows(marks.sig_rows, cols.cols, passes, start);
    if (cci) kept.cci = std::move(run.cci());
    kept.key = std::move(key);
    return true;
}

// What the plain passes leave from the work rows `rows_before` (the rest
// of marks as the drawing holds them).
TopBottomWork plain_work(const ChartView& view, const FrameMarks& marks, const strategy_marks::SigRows& rows_before,
                         const OverlayFrame& f, const OverlayColumns& cols) {
    FrameMarks fresh = marks;
    fresh.top_bottom_paint = {};
    fresh.sig_rows = rows_before;
    Passes passes;
    TopBottomCci cci;
    run_passes(view, fresh, f, cols, passes, cci, RunWork::plain);
    return TopBottomWork{fresh.top_bottom_paint, {fresh.sig_rows}};
}

}  // namespace

void compute_top_bottom_marks(const ChartDocument&, const ChartSettings&, const ChartView& view, FrameMarks& marks) {
    marks.top_bottom_paint = {};
    const OverlayFrame f = overlay_frame(view, marks.pane_width, marks.pane_height, view.main_scale, view.main_base);
    if (f.too_wide()) return;
    const OverlayColumns cols(view, f.end_bar);
    Passes passes;
    TopBottomCci cci;
    run_passes(view, marks, f, cols, passes, cci, RunWork::plain);
}

TopBottomKey top_bottom_key(const ChartView& view, const OverlayFrame& f, const OverlayColumns& cols) {
    TopBottomKey key{{view.period_mode}, f.start, f.end_bar, f.last_bar, cols.cols.size(), {}};
    for (const std::vector<float>* c : {&cols.open, &cols.high, &cols.low, &cols.close, &cols.change, &cols.volume})
        key.columns.value.insert(key.columns.value.end(), c->begin(), c->end());
    return key;
}

void compute_kept_top_bottom_marks(KeptTopBottom& kept, const ChartView& view, FrameMarks& marks,
                                   const CciBarFacts* kd_facts) {
    marks.top_bottom_paint = {};
    const OverlayFrame f = overlay_frame(view, marks.pane_width, marks.pane_height, view.main_scale, view.main_base);
    if (f.too_wide()) return;
    const OverlayColumns cols(view, f.end_bar);
    TopBottomKey key = top_bottom_key(view, f, cols);
    // Every bar's KD and oscillator test then read no rows they did not
    // write: the KD of a bar from 18 on reads none, the test of a bar before
    // the columns' last row none (a weekly chart's newest bar reads the rows
    // an earlier test left).
    const bool keeps = f.start >= kCciBack && (view.period_mode != 2 || f.last_worked() + 1 < cols.cols.size());
    if (kept.kept && keeps && kept.key.whole == key.whole) {
        const strategy_marks::SigRows rows_before = marks.sig_rows;
        if (take_up(kept, view, marks, f, cols, key, kd_facts)) {
            check_kept_hit("strategy 7's kept decisions", TopBottomWork{marks.top_bottom_paint, {marks.sig_rows}},
                           [&] { return plain_work(view, marks, rows_before, f, cols); });
            return;
        }
    }
    kept.kept = false;
    Passes passes;
    TopBottomCci cci;
    const strategy_marks::SigRows rows_before = marks.sig_rows;
    run_passes(view, marks, f, cols, passes, cci, RunWork::once, kd_facts);
    // A run that fails has thrown above, as the plain one would.
    check_kept_hit("strategy 7's values worked once", TopBottomWork{marks.top_bottom_paint, {marks.sig_rows}},
                   [&] { return plain_work(view, marks, rows_before, f, cols); });
    if (!keeps) return;
    kept.key = std::move(key);
    kept.cci = std::move(cci);
    kept.passes = std::move(passes);
    kept.kept = true;
}

void paint_top_bottom_marks(ui::Canvas& pane, const ChartView&, const FrameMarks& marks) {
    const TopBottomPaint& p = marks.top_bottom_paint;
    for (const TopBottomMark& m : p.marks) {
        pane.set_fore_color(ui::colors::yellow);
        pane.pset(m.x, m.y);
        if (*m.glyph) pane.print_at(m.x, m.y, m.glyph, ui::colors::yellow);
        if (m.circle) pane.circle(m.circle->x, m.circle->y, 90, ui::colors::yellow);
    }
    if (p.yellow) pane.set_fore_color(ui::colors::yellow);
}
}  // namespace chart
