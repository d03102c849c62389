// The average-price divergence overlay's candidate filters and signal marks,
// and the first stage of each bar.

#include "chart/overlay/cci_bali_stages.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <stdexcept>

#include "chart/ai_signals.h"
#include "chart/frame_marks.h"
#include "chart/render/chart_helpers.h"
#include "chart/shell/f_pan.h"
#include "chart/strategy_marks/exit_walks.h"
#include "indicators/single.h"
#include "ui/palette.h"

namespace chart {

namespace {

using ind::single;

// Bar i + k of the candidate's neighbourhood.
struct Near {
    const OverlayBars& b;
    int i;
    float O(int k) const { return b.open(i + k); }
    float H(int k) const { return b.high(i + k); }
    float L(int k) const { return b.low(i + k); }
    float C(int k) const { return b.close(i + k); }
    float V(int k) const { return b.volume(i + k); }
    float ma20(int k) const { return ind::calc_avg_close(b.view, 20, i + k); }
    float av20(int k) const { return ind::calc_avg_qty(b.view, 20, i + k); }
};

bool any_of(std::initializer_list<int> ks, auto&& holds) { return std::any_of(ks.begin(), ks.end(), holds); }
bool all_of(std::initializer_list<int> ks, auto&& holds) { return std::all_of(ks.begin(), ks.end(), holds); }

// A thin next bar after a J line that was already stretched.
bool weak_follow_through(const Near& n, bool stretched) { return stretched && single(0.66 * n.av20(1)) >= n.V(1); }

void hand_over(CciStageBar& c, CciPane& pane, int trd, float out_prc) {
    if (c.i != c.end_bar - 1) return;
    const float in_prc = single(double(c.b.close(c.i + 1)) - c.view.rev_gap);
    const int date = static_cast<int>(c.view.disp_series(c.i + 1, col::date));
    if (ind::test_price_today(c.doc.today_range, in_prc) == -1) pane.raise_ai_signal(trd, in_prc, out_prc, date);
    else pane.set_ai_values(in_prc, out_prc, date);
}

// The weekly chart circles a signal whose oscillator agrees.
bool oscillator_circle(CciStageBar& c, int dir) {
    return c.view.period_mode == 2 && strategy_marks::test_osc_dir(c.marks.sig_rows, c.cols, c.i, dir) == -1;
}

void first_stage(CciStageBar& c) {
    FrameMarks& m = c.marks;
    if (m.long_cand != -1 && m.short_cand != -1) return;
    const JLine j = cci_j_line(c);
    if (m.long_cand == -1 && !long_candidate_kept(c.b, j, c.i, CciStage::first)) m.long_cand = 0;
    if (m.short_cand == -1 && !short_candidate_kept(c.b, j, c.i, CciStage::first)) m.short_cand = 0;
    if (m.long_cand == -1 && long_signal_passes(c.b, j, c.i, CciStage::first)) {
        draw_long_signal(c);
        cci_exit_walk(c, 0, 1);
    }
    if (m.short_cand == -1 && draw_short_signal(c, short_signal(c.b, j, c.i, c.end_bar, CciStage::first)))
        cci_exit_walk(c, 0, -1);
}

}  // namespace

bool trend_stage(const OverlayBars& b, const JLine& j, int i, bool up) {
    const Near n{b, i};
    const float ma0 = n.ma20(0), ma1 = n.ma20(-1);
    if (up ? ma0 > ma1 : ma0 < ma1) return true;
    if (!(n.V(0) > single(0.35 * n.av20(0)))) return false;
    const bool extreme = any_of({-1, 0, 1}, [&](int k) { return up ? j(k) < -10 : j(k) > 110; });
    const bool near_ma = up ? single(1.05 * n.C(0)) > ma0 : single(0.95 * n.C(0)) < ma0;
    return !(near_ma && extreme);
}

bool undone_by_prior_body(const OverlayBars& b, int i, bool up) {
    const Near n{b, i};
    const float c1 = n.C(-1), o1 = n.O(-1);
    const float body = up ? o1 - c1 : c1 - o1;
    if (!(overlay_ratio_single(body, n.C(-2)) >= 0.03f)) return false;
    const bool held = up ? n.C(0) < single(1.005 * c1) : n.C(0) > single(0.995 * c1);
    const float third = overlay_ratio_single(body, 3);
    const bool stalled = up ? n.C(1) <= single(c1 + double(third)) : n.C(1) >= single(c1 - double(third));
    return held && stalled && n.V(1) < single(0.8 * n.V(-1)) && n.V(0) < single(0.9 * n.V(-1));
}

JLine j_line(const strategy_marks::SigRows& rows) { return j_line(rows.data() + 100); }

JLine j_line(const strategy_marks::sig_row* kd_tail) {
    JLine j;
    for (int k = -8; k <= 1; ++k) j.v[static_cast<std::size_t>(k + 8)] = kd_tail[49 + k].val2;
    return j;
}

JLine cci_j_line(const CciStageBar& c) {
    return j_line(c.facts != nullptr ? c.facts->kd_tail(c.marks.sig_rows) : c.marks.sig_rows.data() + 100);
}

bool j_collapse_kept(const OverlayBars& b, const JLine& j, int i, bool up, bool j_ok) {
    const Near n{b, i};
    const auto under = [&](int k) { return overlay_ratio_single(double(n.ma20(k)) - n.L(k), n.ma20(k)); };
    const auto over = [&](int k, float v) { return overlay_ratio_single(double(v) - n.ma20(k), n.ma20(k)); };
    if (up) {
        const float jmin = std::min(j(0), j(-1));
        if (!(jmin <= 5 && any_of({-6, -7, -8}, [&](int k) { return j(k) - jmin >= 85; }))) return true;
        if (under(0) < 0.04f && under(-1) < 0.04f && j_ok) return true;
        // The high of bars i - 5 and i - 7, the low of bars i - 6 and i - 8.
        return j_ok && over(-5, n.H(-5)) < 0.08f && over(-6, n.L(-6)) < 0.08f && over(-7, n.H(-7)) < 0.08f &&
               over(-8, n.L(-8)) < 0.08f;
    }
    const float jmax = std::max(j(0), j(-1));
    if (!(jmax >= 95 && any_of({-6, -7, -8}, [&](int k) { return jmax - j(k) >= 85; }))) return true;
    if (over(0, n.H(0)) < 0.04f && over(-1, n.H(-1)) < 0.04f && j_ok) return true;
    return j_ok && all_of({-5, -6, -7, -8}, [&](int k) { return under(k) < 0.08f; });
}

bool long_candidate_kept(const OverlayBars& b, const JLine& j, int i, CciStage stage) {
    const Near n{b, i};
    bool kept = !weak_follow_through(n, j(-1) <= -4 || j(-2) <= -4);
    const float jmin = std::min(j(0), j(-1));
    const bool j_ok = stage == CciStage::first || j(0) > -10;
    if (!j_collapse_kept(b, j, i, true, j_ok)) kept = false;
    if (stage == CciStage::first && any_of({-3, -4, -5, -6, -7}, [&](int k) { return j(k) - jmin >= 70; }))
        kept = false;
    return kept;
}

bool short_candidate_kept(const OverlayBars& b, const JLine& j, int i, CciStage stage) {
    const Near n{b, i};
    bool kept = !weak_follow_through(n, j(-1) >= 104 || j(-2) >= 104);
    const float jmax = std::max(j(0), j(-1));
    const bool j_ok = stage == CciStage::first || j(0) < 110;
    if (!j_collapse_kept(b, j, i, false, j_ok)) kept = false;
    if (stage == CciStage::first && any_of({-3, -4, -5, -6, -7}, [&](int k) { return jmax - j(k) >= 70; }))
        kept = false;
    return kept;
}

bool long_signal_passes(const OverlayBars& b, const JLine& j, int i, CciStage stage) {
    const Near n{b, i};
    if (stage == CciStage::second && !(j(0) <= j(1))) return false;
    if (!trend_stage(b, j, i, true)) return false;
    const float av1 = n.av20(1), c0 = n.C(0);
    if (n.V(1) <= single(0.3 * av1)) return false;
    if (stage == CciStage::second && n.H(1) <= n.H(0) && (n.H(2) <= n.H(0) || n.C(2) <= n.C(1)) &&
        overlay_ratio_single(double(n.C(1)) - c0, c0) < 0.03f)
        return false;
    if (!(j(0) > -8)) return false;
    if (overlay_ratio_single(double(n.H(1)) - n.O(1), c0) >= 0.025f &&
        overlay_ratio_single(double(n.C(1)) - n.L(1), c0) <= 0.005f)
        return false;
    if (n.V(1) < single(0.5 * av1) && n.C(1) < ind::calc_avg_close(b.view, 60, i) && n.C(1) < n.ma20(0)) return false;
    return !undone_by_prior_body(b, i, true);
}

ShortSignal short_signal(const OverlayBars& b, const JLine& j, int i, int end_bar, CciStage stage) {
    const Near n{b, i};
    if (stage == CciStage::second && !(j(0) >= j(1))) return ShortSignal::none;
    if (!trend_stage(b, j, i, false)) return ShortSignal::none;
    const float c0 = n.C(0);
    if (!(n.V(1) > single(0.3 * n.av20(1)))) return ShortSignal::none;
    // The next bar's rebound from its low, as a share of the open (second
    // stage) or of the close (first stage).
    const bool rebound = stage == CciStage::first ? overlay_ratio_single(double(n.O(1)) - n.L(1), c0) >= 0.025f
                                                  : overlay_ratio_single(double(n.C(1)) - n.L(1), n.O(0)) >= 0.025f;
    if (rebound && overlay_ratio_single(double(n.H(1)) - n.C(1), c0) <= 0.005f) return ShortSignal::none;
    if (stage == CciStage::first && !(j(0) < 108)) return ShortSignal::none;
    if (stage == CciStage::second) {
        if (n.L(1) >= n.L(0) && (n.L(2) >= n.L(0) || n.C(2) >= n.C(1)) &&
            overlay_ratio_single(double(c0) - n.C(1), c0) < 0.03f)
            return ShortSignal::none;
        if (j(0) >= 108) return ShortSignal::none;
    }
    if (undone_by_prior_body(b, i, false)) return ShortSignal::none;
    return short_mark_kind(b, i, end_bar);
}

ShortSignal short_mark_kind(const OverlayBars& b, int i, int end_bar) {
    const Near n{b, i};
    const float c0 = n.C(0);
    if (overlay_ratio_single(double(n.ma20(0)) - n.ma20(-1), n.ma20(-1)) < 0.002f) return ShortSignal::solid;
    if (i >= end_bar - 1) return ShortSignal::hollow;
    const bool agreed = (n.H(2) > n.H(1) && n.C(2) < n.C(1)) || (n.H(2) <= n.H(1) && n.H(2) < n.H(0)) ||
                        (overlay_ratio_single(double(n.C(1)) - c0, c0) <= -0.03f &&
                         overlay_ratio_single(double(n.C(2)) - n.C(1), n.C(1)) <= 0.02f);
    return agreed ? ShortSignal::confirmed : ShortSignal::none;
}

void CciKd::operator()(strategy_marks::SigRows& rows, const ind::BarColumns& cols, int bar, int n) {
    const auto make_series = [&] {
        if (!series_ && n == 9 && ++worked_ > 1) {
            series_.emplace(cols, 9);
            work_.use(&*series_);
        }
    };
    if (facts_ == nullptr || n != 9) {
        if (facts_ != nullptr) facts_->put_held_kd();
        make_series();
        work_(rows, cols, bar, n);
        return;
    }
    if (series_ && series_->serves(cols, n)) {
        facts_->kd_series_for_pass(rows, cols, bar, *series_);
        return;
    }
    // The facts put a bar's rows back at its second call: each call the
    // facts hand on is worked.
    facts_->kd_for_pass(rows, cols, bar, [&](strategy_marks::SigRows& out) {
        make_series();
        if (series_ && series_->serves(cols, n)) (*series_)(out, bar);
        else strategy_marks::calc_work_kd(out, cols, bar, n);
    });
}

CciPane cci_stage_pane(CciStageBar& c) { return CciPane({c.w, c.cfg, c.view, c.work, c.shared}, c.record); }

namespace {

// The newest row the walk of `p` from bar e0 read. A line still running at
// end_bar (listed) read up to the view's end. One that broke before it
// read the bars up to the one whose close broke it, the bar after its last
// level: the line is its start segment and two segments per level after the
// first, in the line's colour (the warning lines have their own).
int walk_last_row(const ExitPrcPaint& p, int e0) {
    if (!p.walked) return -1;
    if (p.listed) return std::numeric_limits<int>::max();
    const auto line = std::count_if(p.segments.begin(), p.segments.end(),
                                    [&](const ui::Canvas::Segment& s) { return s.color == p.colour; });
    return e0 + static_cast<int>((line + 1) / 2);
}

}  // namespace

int cci_exit_prc(CciStageBar& c, CciPane& pane, int dir) {
    if (c.shared.cur_stk.compare(0, 3, "000") == 0) return -1;
    const auto walk = [&](const ind::ChartBarsView& bars, const strategy_marks::ExitWalkInput& in) {
        return c.facts != nullptr ? c.facts->exit_walk(bars, in) : strategy_marks::walk_exit(bars, in);
    };
    const ExitPrcPaint p =
        exit_prc_paint(c.shared, c.cfg, c.view, pane.scale_width(), pane.scale_height(), c.i, dir, walk);
    if (p.walked) {
        pane.set_fore_color(p.colour);
        pane.pset(p.x, p.y);
        pane.lines(p.segments);
        if (p.listed) pane.add_exit_price(dir, p.exit_price);
    }
    pane.refresh_legend();
    return walk_last_row(p, c.i);
}

void cci_exit_walk(CciStageBar& c, int stage, int dir) {
    const auto walk = [&] {
        if (stage == 1) return cci_turn_exit(c, dir);
        CciPane pane = cci_stage_pane(c);
        return cci_exit_prc(c, pane, dir);
    };
    if (c.record == nullptr) {
        walk();
        return;
    }
    std::vector<CciStep>& steps = c.record->steps;
    const std::size_t at = steps.size();
    steps.push_back({.kind = CciStep::Kind::exit_walk, .first = c.i, .dir = dir, .date = stage});
    const int last_row = walk();
    steps[at].count = static_cast<int>(steps.size() - at - 1);
    steps[at].last_row = last_row;
}

void draw_long_signal(CciStageBar& c) {
    CciPane pane = cci_stage_pane(c);
    double y = c.f.calc_price_y(c.b.low(c.i));
    if (y < c.f.view.height - 400) y += 200;
    draw_cci_glyph(pane, c.x - 90, y + 100, "▲", ui::colors::white);
    hand_over(c, pane, 1, c.b.low(c.i));
    if (oscillator_circle(c, 1)) pane.circle(c.x, y + 200, 90, ui::colors::white);
}

bool draw_short_signal(CciStageBar& c, ShortSignal signal) {
    if (signal == ShortSignal::none) return false;
    CciPane pane = cci_stage_pane(c);
    double y = c.f.calc_price_y(c.b.high(c.i));
    if (y > 400) y -= 180;
    draw_cci_glyph(pane, c.x - 90, y - 200, signal == ShortSignal::hollow ? "▽" : "▼", ui::colors::white);
    if (signal == ShortSignal::hollow) return false;
    if (signal == ShortSignal::solid) {
        hand_over(c, pane, -1, c.b.high(c.i));
        if (oscillator_circle(c, -1)) pane.circle(c.x, y - 130, 90, ui::colors::white);
    }
    return true;
}

void cci_signal_stages(CciStageBar& c) {
    try {
        first_stage(c);
        if (c.cfg.cci_mode_d != 0) cci_turn_stage(c);
    } catch (const std::domain_error&) {
        // A zero divisor: the bar takes no further signal.
    }
}

}  // namespace chart
