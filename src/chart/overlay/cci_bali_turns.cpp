// The average-price divergence overlay's second stage: the turn families,
// their filters and signals, and the exits of the positions they open.

#include <algorithm>
#include <cmath>
#include <string>

#include "chart/frame_marks.h"
#include "chart/overlay/cci_bali_stages.h"
#include "chart/shell/f_pan.h"
#include "chart/strategy_marks/exit_walks.h"
#include "common/numbers.h"
#include "indicators/bar_tests.h"
#include "indicators/single.h"
#include "ui/palette.h"

namespace chart {

namespace {

using ind::single;

bool top_class(const std::string& c) { return c == "T" || c == "2"; }
bool bottom_class(const std::string& c) { return c == "B" || c == "2"; }

// The later bars cannot refute a top (bottom) yet: bar i is end_bar, or one
// or two bars before it with the later lows (highs) not beyond bar i's.
bool at_edge(const OverlayBars& b, int i, int end_bar, bool top) {
    const auto holds = [&](int k) { return top ? b.low(k) >= b.low(i) : b.high(k) <= b.high(i); };
    if (i == end_bar) return true;
    if (i == end_bar - 1) return holds(i + 1);
    if (i == end_bar - 2) return holds(i + 1) && holds(i + 2);
    return false;
}

// One of bars i + 1 .. i + 3 broke below the low and 1 % under the close
// (above the high and 1 % over the close).
bool confirmed(const OverlayBars& b, int i, bool top) {
    const float c = b.close(i);
    for (int k = i + 1; k <= std::min(i + 3, b.last_bar); ++k) {
        if (top ? b.low(k) < b.low(i) && b.low(k) < single(0.99 * c)
                : b.high(k) > b.high(i) && b.high(k) > single(1.01 * c))
            return true;
    }
    return false;
}

struct TurnBar {
    CciStageBar& c;
    const TurnMeasures& m;
    int mark2 = 0;
    int long_cand2 = 0, short_cand2 = 0;
    bool fired = false;

    CciPane pane() const { return cci_stage_pane(c); }
    std::string turn_class() const { return ind::test_turn_bar(c.b.view, c.i, c.end_bar); }

    // A top of family A or B.
    void top_family(bool entry) {
        if (!entry || top_variant(m) == 0) return;
        if (at_edge(c.b, c.i, c.end_bar, true)) {
            if (!top_class(turn_class())) return;
            double y = c.f.calc_price_y(c.b.high(c.i));
            y = y <= 400 ? y - 200 : y - 380;
            CciPane p = pane();
            draw_cci_glyph(p, c.x - 90, y, "▽", ui::colors::cyan);
            fired = true;
        } else if (confirmed(c.b, c.i, true) && top_class(turn_class()) && c.flow_pivot != 1) {
            short_cand2 = -1;
            fired = true;
        }
    }

    // A bottom of family C or D: kept when the bar's traffic light stands at
    // 3 or more either way, or the screen passes.
    void bottom_family(bool entry) {
        if (!entry || bottom_variant(m) == 0) return;
        const bool edge = at_edge(c.b, c.i, c.end_bar, false);
        if (!edge && !confirmed(c.b, c.i, false)) return;
        if (!bottom_class(turn_class()) || (!edge && c.flow_pivot == -1)) return;
        cci_stage_pane(c).zero_flow_level();
        const int p = c.end_bar - c.i + 1;
        const int level = c.work.flow_level_hist[static_cast<std::size_t>(p > 100 ? 0 : p)];
        CciPane out = pane();
        out.set_fore_color(ui::colors::white);
        mark2 = std::abs(level) >= 3 || bottom_screen(c.b, c.i, m.vol_avg10) ? -1 : 0;
        if (mark2 == 0) return;
        out.set_fore_color(ui::colors::magenta);
        if (!edge) {
            long_cand2 = -1;
            return;
        }
        double y = c.f.calc_price_y(c.b.low(c.i));
        y = y >= c.f.view.height - 400 ? y + 100 : y + 300;
        draw_cci_glyph(out, c.x - 90, y, "△", ui::colors::magenta);
    }
};

}  // namespace

// The exit of a second-stage position: its walk, and while the warning lines
// are on, a line under each later bar up to the exit bar where the position
// fades.
int cci_turn_exit(CciStageBar& c, int dir) {
    CciPane pane = cci_stage_pane(c);
    const int last_row = cci_exit_prc(c, pane, dir);
    if (c.cfg.warn_lines_on != -1) return last_row;
    const strategy_marks::ExitWalk walk =
        strategy_marks::walk_exit(c.b.view, {.member = strategy_marks::ExitMember::strategy,
                                             .e0 = c.i,
                                             .dir = dir,
                                             .end_bar = c.end_bar,
                                             .long_periods = c.view.period_mode == 2 || c.view.period_mode == 3});
    if (walk.levels.empty()) return last_row;
    const int last = std::min({walk.end, c.end_bar, c.b.last_bar});
    for (int j = c.i + 1; j <= last; ++j) {
        if (!(dir == 1 ? strategy_marks::long_warning(c.b.view, j) : strategy_marks::short_warning(c.b.view, j)))
            continue;
        const double x = common::round_even(c.f.calc_bar_x(j));
        pane.line(x, c.f.calc_price_y(c.b.low(j)) + 200, x, c.f.view.height,
                  dir == 1 ? ui::colors::magenta : ui::colors::cyan);
    }
    return last_row;
}

std::optional<TurnMeasures> turn_measures(const OverlayBars& b, std::span<const float> change, int i) {
    const float c0 = b.close(i), c1 = b.close(i - 1), c2 = b.close(i - 2);
    if (!(c1 > 0)) return std::nullopt;
    const TenBarVolume volume = ten_bar_volume(b, i);
    if (!volume.calm) return std::nullopt;

    TurnMeasures m;
    m.vol_avg10 = static_cast<long long>(*volume.calm);
    m.pct_day = single(100.0 * change[static_cast<std::size_t>(i)] / c1);
    m.pct_2day = c2 > 0 ? single(100.0 * (double(c0) - c2) / c2) : 0.0f;
    const float ma0 = ind::calc_avg_close(b.view, 20, i), ma1 = ind::calc_avg_close(b.view, 20, i - 1);
    if (ma0 > 0) {
        m.ma_slope = single(100.0 * (double(ma0) - ma1) / ma0);
        const float h = b.high(i), l = b.low(i);
        const float from = h > ma0 ? h : l < ma0 ? l : c0;
        m.ma_dist = single(100.0 * (double(from) - ma0) / ma0);
    } else {
        m.ma_slope = m.ma_dist = -999;
    }
    m.upper_shadow = single((double(b.high(i)) - c0) / c1);
    m.lower_shadow = single((double(c0) - b.low(i)) / c1);
    return m;
}

int top_variant(const TurnMeasures& m) {
    const float slope = m.ma_slope, dist = m.ma_dist;
    if (slope >= -0.3f && slope <= 0.3f) return 1;
    const bool spurt = m.upper_shadow < 0.015f && (m.pct_2day > 8 || m.pct_day >= 5);
    if (slope < -0.3f && dist >= -3 && (dist < 13 || spurt)) return 2;
    if (dist >= 13 && !spurt) return 3;
    return 0;
}

int bottom_variant(const TurnMeasures& m) {
    const float slope = m.ma_slope, dist = m.ma_dist;
    if (slope >= -0.3f && slope <= 0.3f) return 1;
    const bool plunge = m.lower_shadow < 0.015f && (m.pct_2day < -8 || m.pct_day <= -5);
    if (slope > 0.3f && dist <= 3 && (dist > -13 || plunge)) return 2;
    if (dist <= -13 && !plunge) return 3;
    return 0;
}

bool bottom_screen(const OverlayBars& b, int i, long long m) {
    const float c0 = b.close(i), c1 = b.close(i - 1), c2 = b.close(i - 2);
    const float v0 = b.volume(i), v1 = b.volume(i - 1);
    const float thin = single(0.9 * double(m)), heavy = single(1.7 * double(m));
    const auto extreme = [&] { return ind::test_extreme_turn(b.view, i) == 1; };
    const bool bar =
        (c1 - c0 < single(0.04 * c1) && b.open(i) - c0 < single(0.025 * c1)) || extreme() || v0 < thin || v0 > heavy;
    const bool before = (c2 - c1 < single(0.045 * c1) && b.open(i - 1) - c1 < single(0.025 * c1)) || v1 < thin ||
                        c0 >= b.high(i - 1) || v0 > heavy || v1 > heavy || extreme();
    const bool volume = v0 >= single(0.75 * double(m)) || c0 <= c1;
    return bar && before && volume;
}

void cci_turn_stage(CciStageBar& c) {
    const std::optional<TurnMeasures> m = turn_measures(c.b, c.cols.change, c.i);
    if (!m) return;
    const int i = c.i;
    const OverlayBars& b = c.b;
    const float cci = *c.cci.at(i);
    const std::optional<float> prev = c.cci.at(i - 1);

    TurnBar t{c, *m};
    t.pane().set_fore_color(ui::colors::cyan);
    t.top_family(cci > c.band.top);
    t.top_family(prev && *prev > cci && b.high(i) > b.high(i - 1));
    t.mark2 = t.fired ? -1 : 0;
    t.bottom_family(cci < c.band.bottom);
    t.bottom_family(prev && cci > *prev && b.low(i) < b.low(i - 1));

    c.work_kd(c.marks.sig_rows, c.cols, i + 1, 9);
    const JLine j = cci_j_line(c);
    if (t.long_cand2 == -1 && !long_candidate_kept(b, j, i, CciStage::second)) t.long_cand2 = t.mark2 = 0;
    if (t.short_cand2 == -1 && !short_candidate_kept(b, j, i, CciStage::second)) t.short_cand2 = t.mark2 = 0;

    bool long_drawn2 = false;
    if (t.long_cand2 == -1 && long_signal_passes(b, j, i, CciStage::second)) {
        draw_long_signal(c);
        long_drawn2 = true;
    }
    const bool short_drawn2 =
        t.short_cand2 == -1 && draw_short_signal(c, short_signal(b, j, i, c.end_bar, CciStage::second));
    if (t.mark2 != -1) return;
    if (long_drawn2) cci_exit_walk(c, 1, 1);
    if (short_drawn2) cci_exit_walk(c, 1, -1);
}

}  // namespace chart
