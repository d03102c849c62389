// The strategy 7 overlay: top and bottom passes, and the pattern pass with
// its confirmation, marks and KD hooks.

#include "chart/overlay/top_bottom_marks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>

#include "chart/frame_marks.h"
#include "chart/overlay/kept_overlays.h"
#include "chart/render/overlay_hooks.h"
#include "chart/strategy_marks/work_series.h"
#include "common/numbers.h"
#include "indicators/single.h"
#include "ui/canvas.h"
#include "ui/palette.h"

namespace chart {

namespace {

using ind::single;

class TopBottomRun {
public:
    TopBottomRun(const ChartView& view, FrameMarks& m, const OverlayFrame& f)
        : view_(view), m_(m), out_(m.top_bottom_paint), f_(f), cols_(view, f.end_bar), end_(f.end_bar) {
        b_.view = ind::bars_view(cols_.cols, f.last_bar);
        b_.last_bar = f.last_bar;
    }

    void pass(int (TopBottomRun::*work)(int)) {
        for (int i = f_.start; i <= f_.last_worked(); ++i) {
            try {
                (this->*work)(i);
            } catch (const std::domain_error&) {
                // A zero divisor: the bar is skipped.
            }
        }
    }

    int top_bar(int i) { return turn_bar(i, true); }
    int bottom_bar(int i) { return turn_bar(i, false); }

    void build_cci() { cci_ = top_bottom_cci(b_, f_.start, end_); }

    int pattern_bar(int k) {
        out_.yellow = true;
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
    float ma20(int k) const { return ind::calc_avg_close(b_.view, 20, k); }
    float v20(int k) const { return ind::calc_avg_qty(b_.view, 20, k); }
    float slope(int k) const { return overlay_ratio_single(double(ma20(k)) - ma20(k - 1), ma20(k - 1)); }
    float cci(int k) const { return cci_.at(k); }

    // J(t) after calc_work_kd(k + 1, 9), t = k - 5 .. k + 1 (the run's
    // stochastic values made once, at its first KD).
    void load_j(int k) {
        if (!kd_) kd_.emplace(cols_.cols, 9);
        (*kd_)(m_.sig_rows, k + 1);
        kd_bar_ = k;
    }
    float J(int t) const { return m_.sig_rows[static_cast<std::size_t>(149 + t - kd_bar_)].val2; }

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

    // A mark at (x, y); its circle is added once it is known.
    void mark(double x, double y, const char* glyph) {
        out_.yellow = true;
        out_.marks.push_back({x, y, glyph, std::nullopt});
    }

    // The pen at the corner of a mark of passes 1 and 2 (a yellow point),
    // then the glyph.
    void turn_mark(int b, bool above, const char* glyph) {
        const double x = f_.calc_bar_x(b) - 70;
        const double y = above ? f_.calc_price_y(H(b)) - 200 : f_.calc_price_y(L(b)) + 50;
        mark(x, y, glyph);
    }

    int turn_bar(int i, bool top) {
        const float c0 = C(i), c1 = C(i - 1);
        if (top ? !(c0 < single(1.066 * c1)) : !(c0 > single(0.933 * c1))) return 0;
        if (!qualifies(i, top)) return 0;
        if (i != end_ && !(top ? fall(i, 0.98f) : rise(i, 1.02f))) return 0;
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
        const TenBarVolume a = ten_bar_volume(b_, i);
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
        const float hc = [&] {
            float v = -99999;
            for (int b = k - 65; b <= k; ++b) v = std::max(v, cci(b));
            return v;
        }();
        const float lc = [&] {
            float v = 99999;
            for (int b = k - 65; b <= k; ++b) v = std::min(v, cci(b));
            return v;
        }();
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
    void hollow(int k, bool above) {
        const double x = f_.calc_bar_x(k) - 70;
        const double y = above ? f_.calc_price_y(H(k)) - 200 : f_.calc_price_y(L(k)) + 50;
        mark(x, y, above ? "▽" : "△");
    }

    // The marks of pass 3 and their weekly circles.
    void bottom_mark(int k) {
        const double x = f_.calc_bar_x(k), y = common::round_even(f_.calc_price_y(L(k)));
        const std::size_t at = out_.marks.size();
        mark(x - 70, y + 50, "▲");
        if (circled(k, 1)) out_.marks[at].circle = {x, y + 150};
    }
    void top_mark(int k, bool solid) {
        const double x = f_.calc_bar_x(k), y = common::round_even(f_.calc_price_y(H(k)));
        const std::size_t at = out_.marks.size();
        mark(x - 70, y - 200, solid ? "▼" : "▽");
        if (solid && circled(k, -1)) out_.marks[at].circle = {x, y - 140};
    }
    bool circled(int k, int dir) {
        return view_.period_mode == 2 && strategy_marks::test_osc_dir(m_.sig_rows, cols_.cols, k, dir) == -1;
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
    FrameMarks& m_;
    TopBottomPaint& out_;
    const OverlayFrame& f_;
    OverlayColumns cols_;
    OverlayBars b_;
    int end_;
    int kd_bar_ = 0;
    std::optional<strategy_marks::WorkKdSeries> kd_;
    TopBottomCci cci_;
};

}  // namespace

float TopBottomCci::at(int bar) const {
    const int n = static_cast<int>(places.size()) - 1;
    return places.at(static_cast<std::size_t>((n - 8) - (end_bar - bar)));
}

TopBottomCci top_bottom_cci(const OverlayBars& b, int from, int end_bar) {
    TopBottomCci out{from, end_bar, {0}};
    for (int bar = from - 80; bar <= end_bar; ++bar)
        out.places.push_back(single((double(b.low(bar)) + b.high(bar) + b.close(bar)) / 3));
    std::vector<float>& p = out.places;
    const int n = static_cast<int>(p.size()) - 1;
    for (int j = 1; j <= n - 8; ++j) {
        float sum = 0;
        for (int q = j; q <= j + 8; ++q) sum = single(double(sum) + p[static_cast<std::size_t>(q)]);
        const float mean = single(sum / 9.0);
        float dev = 0;
        for (int q = j; q <= j + 8; ++q)
            dev = single(double(dev) + std::abs(double(p[static_cast<std::size_t>(q)]) - mean));
        dev = single(dev / 9.0);
        const auto at = [&](int q) -> float& { return p[static_cast<std::size_t>(q)]; };
        at(j) = dev == 0 ? at(j - 1) : single((double(at(j + 8)) - mean) / (double(dev) * 0.015));
    }
    return out;
}

namespace {

// The passes over the view's columns in `cols`.
void run_passes(const ChartView& view, FrameMarks& marks, const OverlayFrame& f) {
    TopBottomRun run(view, marks, f);
    run.pass(&TopBottomRun::top_bar);
    run.pass(&TopBottomRun::bottom_bar);
    run.build_cci();
    run.pass(&TopBottomRun::pattern_bar);
    marks.top_bottom_paint.yellow = true;
}

}  // namespace

void compute_top_bottom_marks(const ChartDocument&, const ChartSettings&, const ChartView& view, FrameMarks& marks) {
    marks.top_bottom_paint = {};
    const OverlayFrame f = overlay_frame(view, marks.pane_width, marks.pane_height, view.main_scale, view.main_base);
    if (f.too_wide()) return;
    run_passes(view, marks, f);
}

void compute_kept_top_bottom_marks(KeptTopBottomMarks& kept, const ChartView& view, FrameMarks& marks) {
    marks.top_bottom_paint = {};
    const OverlayFrame f = overlay_frame(view, marks.pane_width, marks.pane_height, view.main_scale, view.main_base);
    if (f.too_wide()) return;
    // The columns the passes read, one after the other.
    const OverlayColumns cols(view, f.end_bar);
    std::vector<float> columns;
    for (const std::vector<float>* c : {&cols.open, &cols.high, &cols.low, &cols.close, &cols.change, &cols.volume})
        columns.insert(columns.end(), c->begin(), c->end());
    const OverlayFrameKey key = overlay_frame_key(view, f);
    const auto same = [](const auto& a, const auto& b) {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), sizeof(a[0]) * a.size()) == 0);
    };
    if (kept.kept && same(kept.frame, key) && same(kept.columns, columns) && same(kept.rows_before, marks.sig_rows)) {
        marks.top_bottom_paint = kept.paint;
        marks.sig_rows = kept.rows_after;
        return;
    }
    kept.kept = false;
    const strategy_marks::SigRows before = marks.sig_rows;
    run_passes(view, marks, f);
    kept.columns = std::move(columns);
    kept.frame = key;
    kept.rows_before = before;
    kept.rows_after = marks.sig_rows;
    kept.paint = marks.top_bottom_paint;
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
