// The strategy 3 overlay: setups from the divergence codes, pending marks,
// candidates, their filters and signal marks.

#include "chart/overlay/divergence_setups.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <utility>

#include "chart/frame_marks.h"
#include "chart/overlay/kept_overlays.h"
#include "chart/overlay/cci_bali_stages.h"
#include "chart/render/overlay_hooks.h"
#include "chart/shell/f_pan.h"
#include "chart/strategy_marks/exit_walks.h"
#include "chart/strategy_marks/pattern_tests.h"
#include "chart/strategy_marks/work_series.h"
#include "common/format.h"
#include "common/numbers.h"
#include "indicators/bar_tests.h"
#include "indicators/chart_math.h"
#include "indicators/single.h"
#include "ui/palette.h"

namespace chart {

namespace {

using ind::single;

struct Candidates {
    bool long_cand = false;
    bool short_cand = false;
};

class SetupRun {
public:
    SetupRun(const ChartDocument& doc, const ChartSettings& cfg, const ChartView& view, ChartWork& work,
             ChartShared& shared, FrameMarks& m, f_pan& w, const OverlayFrame& f)
        : cfg_(cfg),
          work_(work),
          facts_(work.kept_cci.facts),
          m_(m),
          w_(w),
          f_(f),
          cols_(view, f.end_bar),
          stage_{doc,           cfg,        view,    work,      shared, m, w,         f,
                 OverlayBars{}, cols_.cols, no_cci_, f.end_bar, 0,      0, CciBand{}, 0} {
        stage_.b.view = ind::bars_view(cols_.cols, f.last_bar);
        stage_.b.last_bar = f.last_bar;
        facts_.update(overlay_bars(view).view);
    }

    const OverlayColumns& columns() const { return cols_; }
    // Steps done from here on are added to `kept` (null: none).
    void record_into(KeptSetupMarks* kept) { rec_ = kept; }

    // Does again the steps a run recorded for the bars before `until`, each
    // signal from the work rows it met; a step that ends in a zero divisor
    // ends as it did. The traffic light counts as cleared when a step did.
    void replay(const KeptSetupMarks& kept, int until) {
        for (const SetupStep& st : kept.steps) {
            if (st.bar >= until) break;
            try {
                switch (st.kind) {
                case SetupStep::glyph: draw_glyph(pane(), st.x, st.y, st.text, st.colour); break;
                case SetupStep::point: pane().pset(st.x, st.y); break;
                case SetupStep::light_cleared:
                    light_cleared_ = true;
                    work_.flow_level_hist[0] = 0;
                    break;
                case SetupStep::long_signal:
                case SetupStep::short_signal:
                    m_.sig_rows = kept.rows_at[st.rows];
                    stage_.i = st.bar;
                    stage_.x = common::round_even(f_.calc_bar_x(st.bar));
                    if (st.kind == SetupStep::long_signal) long_signal();
                    else short_signal(static_cast<ShortSignal>(st.signal));
                    break;
                }
            } catch (const std::domain_error&) {}
        }
    }

    // Whether the bar worked last worked the rows (and clears the flag).
    bool take_rows_worked() { return std::exchange(rows_worked_, false); }
    // The work rows as the bars worked leave them (the KD rows a bar held
    // back written).
    void bring_rows() { facts_.put_held_kd(); }

    void work(int i) {
        const int code = m_.bar_div_code[static_cast<std::size_t>(i)];
        if (code <= 0) return;
        stage_.i = i;
        stage_.x = common::round_even(f_.calc_bar_x(i));
        const Candidates c = setups(i, code % 10, code / 10);
        signals(c);
    }

private:
    const OverlayBars& b() const { return stage_.b; }
    int end_bar() const { return f_.end_bar; }
    ui::Canvas& pane() { return w_.P_main_m; }

    int light(int i) {
        if (rec_ && !light_cleared_) rec_->steps.push_back({.kind = SetupStep::light_cleared, .bar = stage_.i});
        light_cleared_ = true;
        work_.flow_level_hist[0] = 0;
        const int p = end_bar() - i + 1;
        return work_.flow_level_hist[static_cast<std::size_t>(p > 100 ? 0 : p)];
    }

    Candidates setups(int i, int u, int t) {
        const OverlayBars& bb = b();
        const float h0 = bb.high(i), l0 = bb.low(i), c0 = bb.close(i);
        float high8 = 0, low8 = 99999;
        for (int k = i - 7; k <= i; ++k) high8 = std::max(high8, bb.high(k)), low8 = std::min(low8, bb.low(k));
        const int e = end_bar();
        const bool top_confirm = h0 >= single(0.98 * high8) && t >= 3 &&
                                 (i >= e || bb.close(i + 1) < c0 || (i < e - 1 && bb.close(i + 2) < c0));
        const bool bottom_confirm = l0 <= single(1.02 * low8) && u >= 3 &&
                                    (i >= e || bb.close(i + 1) > c0 || (i < e - 1 && bb.close(i + 2) > c0));
        const TenBarVolume volume = facts_.ten_bar_volume(bb, i);
        if (!volume.calm) throw std::domain_error("no volume");
        const int flow_pivot = facts_.flow_pivot(bb.view, i, e);
        if (u > 0 && t > 0) return {};

        const bool all_pending = cfg_.pan3_mode == 0;
        const double x = stage_.x;
        if (u == 2 || t == 2) {
            if (!all_pending) return {};
            if (u == 2) glyph(x - 90, f_.calc_price_y(h0) - 200, "Ⅹ", ui::colors::cyan);
            else glyph(x - 90, f_.calc_price_y(l0) + 100, "Ⅹ", ui::colors::magenta);
            return {};
        }
        if (u >= 3) {
            const float f = u == 3 ? 0.03f : 0.025f;
            const bool pending = all_pending || (bottom_confirm && unbroken_edge(i, true));
            if (pending) {
                if (setup_candle_ok(bb, i, f, *volume.calm, light(i)))
                    glyph(x - 90, f_.calc_price_y(l0) + 100, "△", ui::colors::magenta);
                return {};
            }
            const bool breakout = std::any_of(kNext.begin(), kNext.end(), [&](int k) {
                return bb.high(i + k) > h0 && bb.high(i + k) > single(1.01 * c0);
            });
            if (!breakout || !bottom_confirm || flow_pivot == -1) return {};
            return {.long_cand = setup_candle_ok(bb, i, f, *volume.calm, light(i))};
        }
        if (t >= 3) {
            const bool pending = all_pending || (top_confirm && unbroken_edge(i, false));
            if (pending) {
                glyph(x - 90, f_.calc_price_y(h0) - 200, "▽", ui::colors::cyan);
                return {};
            }
            const bool breakdown = std::any_of(kNext.begin(), kNext.end(), [&](int k) {
                return bb.low(i + k) < l0 && bb.low(i + k) < single(0.99 * c0);
            });
            return {.short_cand = breakdown && top_confirm && flow_pivot != 1};
        }
        return {};
    }

    // Bar i is one of the last three bars and no later bar went beyond its
    // high (long) or low (short).
    bool unbroken_edge(int i, bool up) const {
        const OverlayBars& bb = b();
        const auto held = [&](int k) { return up ? bb.high(i + k) <= bb.high(i) : bb.low(i + k) >= bb.low(i); };
        const int e = end_bar();
        return i == e || (i == e - 1 && held(1)) || (i == e - 2 && held(1) && held(2));
    }

    void signals(Candidates c) {
        const int i = stage_.i;
        const OverlayBars& bb = b();
        // The rows before row 100 are written when something reads them
        // (bring_rows): most bars read only the J line.
        facts_.kd_head_for_pass(m_.sig_rows, cols_.cols, i + 1, [&](strategy_marks::SigRows& rows) {
            // The run's stochastic values, made at the second bar the kept
            // facts do not serve.
            if (!kd_ && ++kd_worked_ > 1) kd_.emplace(cols_.cols, 9);
            if (kd_) (*kd_)(rows, i + 1);
            else strategy_marks::calc_work_kd(rows, cols_.cols, i + 1, 9);
        });
        rows_worked_ = true;
        const JLine j = j_line(m_.sig_rows);
        if (c.long_cand && !j_collapse_kept(bb, j, i, true, true)) c.long_cand = false;
        if (c.short_cand && !j_collapse_kept(bb, j, i, false, true)) c.short_cand = false;
        if (!c.long_cand && !c.short_cand) return;
        bring_rows();
        const float c0 = bb.close(i);
        const bool thin_next = bb.volume(i + 1) <= single(0.66 * next_av20());
        if (i <= end_bar() - 1 && c.long_cand &&
            (j(0) > j(1) || overlay_ratio_single(double(bb.high(i + 1)) - bb.close(i + 1), c0) >= 0.025f ||
             ((j(-1) <= -4 || j(-2) <= -4) && thin_next)))
            c.long_cand = false;
        if (i <= end_bar() - 1 && c.short_cand &&
            (j(0) < j(1) || overlay_ratio_single(double(bb.close(i + 1)) - bb.low(i + 1), c0) >= 0.025f ||
             ((j(-1) >= 104 || j(-2) >= 104) && thin_next)))
            c.short_cand = false;

        if (c.long_cand && long_passes(j)) {
            record_signal(SetupStep::long_signal, 0);
            long_signal();
        }
        if (c.short_cand && short_passes(j)) {
            const ShortSignal kind = short_mark_kind(bb, i, end_bar());
            if (kind == ShortSignal::none) {
                // The pen still moves to the mark's corner.
                double y = f_.calc_price_y(bb.high(i));
                if (y > 400) y -= 180;
                if (rec_) rec_->steps.push_back({.kind = SetupStep::point, .bar = i, .x = stage_.x - 90, .y = y - 200});
                pane().pset(stage_.x - 90, y - 200);
            } else {
                record_signal(SetupStep::short_signal, static_cast<int>(kind));
                short_signal(kind);
            }
        }
    }

    void glyph(double x, double y, const char* text, ui::Color c) {
        if (rec_)
            rec_->steps.push_back(
                {.kind = SetupStep::glyph, .bar = stage_.i, .x = x, .y = y, .text = text, .colour = c});
        draw_glyph(pane(), x, y, text, c);
    }
    void record_signal(SetupStep::Kind kind, int signal) {
        if (!rec_) return;
        rec_->steps.push_back({.kind = kind, .bar = stage_.i, .signal = signal, .rows = rec_->rows_at.size()});
        rec_->rows_at.push_back(m_.sig_rows);
    }
    // A long signal of bar stage_.i with its exit walk.
    void long_signal() {
        draw_long_signal(stage_);
        calc_exit_prc(w_, stage_.shared, cfg_, stage_.view, work_, stage_.i, 1);
    }
    // A short signal; a "▼" opens its exit walk.
    void short_signal(ShortSignal kind) {
        if (draw_short_signal(stage_, kind)) calc_exit_prc(w_, stage_.shared, cfg_, stage_.view, work_, stage_.i, -1);
    }

    // AV20 of bar i + 1; 0 when that bar holds no data (its volume 0 then
    // fails stage 2).
    float next_av20() const {
        const int n = stage_.i + 1;
        return n <= b().last_bar ? ind::mean_fixed_divisor(b().view.volume, 20, n) : 0.0f;
    }

    // A stage-2 failure of either side: thin volume on bar i + 1, or no
    // follow-through on bars i + 1 and i + 2.
    bool stalled(bool up) const {
        const OverlayBars& bb = b();
        const int i = stage_.i;
        const float c0 = bb.close(i), c1 = bb.close(i + 1), c2 = bb.close(i + 2);
        if (bb.volume(i + 1) <= single(0.3 * next_av20())) return true;
        if (up)
            return overlay_ratio_single(double(c1) - c0, c0) < 0.03f && bb.high(i + 1) <= bb.high(i) &&
                   (bb.high(i + 2) <= bb.high(i) || c2 <= c1);
        return overlay_ratio_single(double(c0) - c1, c0) < 0.03f && bb.low(i + 1) >= bb.low(i) &&
               (bb.low(i + 2) >= bb.low(i) || c2 >= c1);
    }

    bool long_passes(const JLine& j) const {
        const OverlayBars& bb = b();
        const int i = stage_.i;
        if (!trend_stage(bb, j, i, true) || stalled(true) || !(j(0) > -8)) return false;
        const float c1 = bb.close(i + 1);
        if (bb.volume(i + 1) < single(0.5 * next_av20()) && c1 < ind::mean_fixed_divisor(bb.view.close, 60, i) &&
            c1 < ind::mean_fixed_divisor(bb.view.close, 20, i))
            return false;
        return !undone_by_prior_body(bb, i, true);
    }

    bool short_passes(const JLine& j) const {
        const OverlayBars& bb = b();
        const int i = stage_.i;
        if (!trend_stage(bb, j, i, false) || stalled(false) || j(0) >= 108) return false;
        return !undone_by_prior_body(bb, i, false);
    }

    static constexpr std::array kNext{1, 2, 3};

    const ChartSettings& cfg_;
    ChartWork& work_;
    CciBarFacts& facts_;  // the average-price pass's, shared
    FrameMarks& m_;
    f_pan& w_;
    const OverlayFrame& f_;
    OverlayColumns cols_;
    CciBaliSeries no_cci_;
    CciStageBar stage_;
    std::optional<strategy_marks::WorkKdSeries> kd_;
    int kd_worked_ = 0;
    KeptSetupMarks* rec_ = nullptr;
    bool light_cleared_ = false;
    bool rows_worked_ = false;
};

// The first bar of start..last whose steps may read a change from what
// `kept` was worked from (last + 1: none); `start` when the run's part of
// the key changed.
int first_changed_bar(const KeptSetupMarks& kept, const SetupKey& key, int start, int last, int end_bar) {
    if (!kept.kept || !(kept.key.run == key.run)) return start;
    if (kept.key == key) return last + 1;
    int from = last + 1;
    const std::vector<int>& codes = key.codes;
    for (std::size_t k = 0; k < codes.size(); ++k)
        if (codes[k] != kept.key.codes[k]) {
            from = std::min(from, start + static_cast<int>(k));
            break;
        }
    // A bar reads the rows up to three past it in each column.
    const std::vector<float>& columns = key.columns.value;
    const std::size_t per_column = columns.size() / 6;
    for (std::size_t c = 0; c < 6; ++c) {
        const int rows = static_cast<int>(per_column);
        const int r = ind::first_differing_row(ind::SeriesColumn(columns.data() + c * per_column, rows),
                                               kept.key.columns.value.data() + c * per_column, rows);
        if (r < rows) from = std::min(from, r - 3);
    }
    // Bar i reads the level of place end_bar - i + 1 (1..100).
    for (int p = 100; p >= 1; --p)
        if (key.light[static_cast<std::size_t>(p - 1)] != kept.key.light[static_cast<std::size_t>(p - 1)]) {
            from = std::min(from, end_bar - p + 1);
            break;
        }
    return std::max(from, start);
}

// The work rows a run keeps to start again from (rows_after_bar): those
// after each bar that worked them from kRowsEveryBarBack bars before end_bar
// on (as far back as a changed level or a quote reaches), and before that
// those after the last bar of each kRowsBlock bars from the first worked
// bar.
constexpr int kRowsEveryBarBack = 110;
constexpr int kRowsBlock = 32;

bool kept_rows_after(int bar, bool worked, const OverlayFrame& f) {
    if (bar >= f.end_bar - kRowsEveryBarBack) return worked;
    return (bar - f.start) % kRowsBlock == kRowsBlock - 1;
}

// The newest rows kept after a bar before `from` (null: none).
const std::pair<int, strategy_marks::SigRows>* newest_rows_before(const KeptSetupMarks& kept, int from) {
    const auto after = std::find_if(kept.rows_after_bar.rbegin(), kept.rows_after_bar.rend(),
                                    [&](const auto& r) { return r.first < from; });
    return after == kept.rows_after_bar.rend() ? nullptr : &*after;
}

// The bar a run with kept steps starts again at instead of `from`: `from`
// when the rows before it are kept (the newest kept before it, no bar
// between them having worked its rows unkept), else the bar after the
// newest kept rows before it (the first bar: none).
int resume_bar(const KeptSetupMarks& kept, int from, const OverlayFrame& f) {
    const auto* newest = newest_rows_before(kept, from);
    const int next = newest ? newest->first + 1 : f.start;
    return next >= f.end_bar - kRowsEveryBarBack ? from : next;
}

// The work rows a run that starts again at `from` starts from: those kept
// after the newest bar before it, or those the run started from.
const strategy_marks::SigRows& rows_before_bar(const KeptSetupMarks& kept, int from) {
    const auto* newest = newest_rows_before(kept, from);
    return newest ? newest->second : kept.key.run.rows_before.value;
}

// Whether `afresh` did the steps of `kept` before bar `until`, each signal
// from the same work rows, and left the same rows after those bars (and
// after the run when no bar up to `last` was to be worked again).
bool same_steps_before(const KeptSetupMarks& kept, const KeptSetupMarks& afresh, int until, int last) {
    const auto before = [&](const KeptSetupMarks& k) {
        return std::find_if(k.steps.begin(), k.steps.end(), [&](const SetupStep& st) { return st.bar >= until; }) -
               k.steps.begin();
    };
    const auto n = before(kept);
    if (before(afresh) != n || !std::equal(kept.steps.begin(), kept.steps.begin() + n, afresh.steps.begin()))
        return false;
    for (auto k = kept.steps.begin(); k != kept.steps.begin() + n; ++k)
        if ((k->kind == SetupStep::long_signal || k->kind == SetupStep::short_signal) &&
            !same_bits(kept.rows_at[k->rows], afresh.rows_at[k->rows]))
            return false;
    const auto rows_before = [&](const KeptSetupMarks& k) {
        std::vector<std::pair<int, strategy_marks::SigRows>> out;
        for (const auto& r : k.rows_after_bar)
            if (r.first < until) out.push_back(r);
        return out;
    };
    const auto a = rows_before(kept), b = rows_before(afresh);
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k].first != b[k].first || !same_bits(a[k].second, b[k].second)) return false;
    return until <= last || same_bits(kept.rows_after, afresh.rows_after);
}

// Everything a run of this drawing reads (SetupKey): the frame, the mode
// and the work rows, the codes of the bars start..last, the columns the run
// reads and the levels.
SetupKey setup_key(const ChartView& view, const OverlayFrame& f, const ChartSettings& cfg, const ChartWork& work,
                   const FrameMarks& marks, const OverlayColumns& c) {
    SetupKey key;
    key.run.frame.value = overlay_frame_key(view, f);
    key.run.mode = cfg.pan3_mode;
    key.run.rows_before.value = marks.sig_rows;
    const int last = f.last_worked();
    if (last >= f.start) key.codes.assign(marks.bar_div_code.begin() + f.start, marks.bar_div_code.begin() + last + 1);
    for (const std::vector<float>* col : {&c.open, &c.high, &c.low, &c.close, &c.change, &c.volume})
        key.columns.value.insert(key.columns.value.end(), col->begin(), col->end());
    std::copy(work.flow_level_hist.begin() + 1, work.flow_level_hist.end(), key.light.begin());
    key.run.codes = key.codes.size();
    key.run.columns = key.columns.value.size();
    return key;
}

}  // namespace

bool setup_candle_ok(const OverlayBars& b, int i, float f, double m, int light) {
    if (std::abs(light) >= 3) return true;
    const float c0 = b.close(i), c1 = b.close(i - 1), c2 = b.close(i - 2), o0 = b.open(i), o1 = b.open(i - 1);
    const float v0 = b.volume(i), v1 = b.volume(i - 1);
    const float lo = single(0.9 * m), hi = single(1.7 * m);
    const bool turn = ind::test_extreme_turn(b.view, i) == 1;
    const bool big_drop = single(double(c1) - c0) >= single(0.04 * c1) || single(double(o0) - c0) >= single(f * c1);
    if (big_drop && !turn && v0 >= lo && v0 <= hi) return false;
    const bool prior_drop = single(double(c2) - c1) >= single(0.045 * c1) || single(double(o1) - c1) >= single(f * c1);
    if (prior_drop && v1 >= lo && c0 < b.high(i - 1) && v0 <= hi && v1 <= hi && !turn) return false;
    return !(c0 > c1 && v0 < single(0.75 * m));
}

void draw_divergence_setups(f_pan& w, const ChartDocument& doc, const ChartSettings& cfg, const ChartView& view,
                            ChartWork& work, ChartShared& shared, FrameMarks& marks, float& main_scale,
                            float& main_base) {
    const OverlayFrame f = overlay_frame(w.P_main_m, view, main_scale, main_base);
    if (f.too_wide()) return;
    marks.cci_end_date = common::number_text(view.disp_series(f.end_bar, col::date));
    SetupRun run(doc, cfg, view, work, shared, marks, w, f);
    KeptSetupMarks& kept = work.kept_overlays.get().setups;
    const int last = f.last_worked();
    SetupKey key = setup_key(view, f, cfg, work, marks, run.columns());
    int from = first_changed_bar(kept, key, f.start, last, f.end_bar);
    if (from > f.start && from <= last) from = resume_bar(kept, from, f);
    // Checked: worked afresh, then held to what would have been done again.
    std::optional<KeptSetupMarks> check;
    if (from > f.start && check_kept()) {
        check.emplace(kept);
        check->worked_from = std::exchange(from, f.start);
    }
    if (from > last) {
        run.replay(kept, from);
        marks.sig_rows = kept.rows_after;
        kept.worked_from = from;
        w.P_main_m.set_fore_color(ui::colors::white);
        return;
    }
    if (from == f.start) {
        kept = KeptSetupMarks{};
    } else {
        // The steps of the bars before `from` again, and the rows they left.
        kept.kept = false;
        run.replay(kept, from);
        const auto kept_steps =
            std::find_if(kept.steps.begin(), kept.steps.end(), [&](const SetupStep& st) { return st.bar >= from; });
        kept.steps.erase(kept_steps, kept.steps.end());
        std::size_t rows_used = 0;
        for (const SetupStep& st : kept.steps)
            if (st.kind == SetupStep::long_signal || st.kind == SetupStep::short_signal) rows_used = st.rows + 1;
        kept.rows_at.resize(rows_used);
        const auto kept_rows = std::find_if(kept.rows_after_bar.begin(), kept.rows_after_bar.end(),
                                            [&](const auto& r) { return r.first >= from; });
        kept.rows_after_bar.erase(kept_rows, kept.rows_after_bar.end());
        marks.sig_rows = rows_before_bar(kept, from);
    }
    kept.worked_from = from;
    run.record_into(&kept);
    // A bar with a code may leave its rows.
    const int every_from = std::max(from, f.end_bar - kRowsEveryBarBack);
    std::size_t kept_rows = static_cast<std::size_t>(std::max(every_from - from, 0) / kRowsBlock + 1);
    for (int i = every_from; i <= last; ++i) kept_rows += marks.bar_div_code[static_cast<std::size_t>(i)] > 0;
    kept.rows_after_bar.reserve(kept.rows_after_bar.size() + kept_rows);
    std::optional<strategy_marks::SigRows> rows_at_check;  // afresh, before the bar the kept steps end at
    // The rows a bar held back are written on the way out, also when a bar
    // fails.
    struct BringRows {
        SetupRun& run;
        ~BringRows() { run.bring_rows(); }
    } bring{run};
    for (int i = from; i <= last; ++i) {
        if (check && i == check->worked_from) {
            run.bring_rows();
            rows_at_check = marks.sig_rows;
        }
        try {
            run.work(i);
        } catch (const std::domain_error&) {
            // A zero divisor or a window without volume: the bar is skipped.
        } catch (const ind::RowBeforeSeries&) {
            // A window reaching before the first bar: the bar lacks the bars
            // its setup reads, and is skipped.
        }
        const bool worked = run.take_rows_worked();
        if (kept_rows_after(i, worked, f)) {
            run.bring_rows();
            kept.rows_after_bar.emplace_back(i, marks.sig_rows);
        }
    }
    run.bring_rows();
    kept.key = std::move(key);
    kept.rows_after = marks.sig_rows;
    kept.kept = true;
    w.P_main_m.set_fore_color(ui::colors::white);
    if (check) {
        if (!same_steps_before(*check, kept, check->worked_from, last) ||
            (rows_at_check && !same_bits(*rows_at_check, rows_before_bar(*check, check->worked_from))))
            kept_mismatch("strategy 3's kept steps");
        kept.worked_from = check->worked_from;  // where the kept steps would have been left
    }
}

}  // namespace chart
