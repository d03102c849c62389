#pragma once
// The signal stages at the end of each bar of the average-price divergence
// overlay (cci_bali.h), after the mark sections have raised the bar's
// candidate flags.
//
// First stage, every display mode: the candidate filters clear long_cand /
// short_cand, then a surviving long candidate that passes three
// confirmation stages gets a white "▲" under its low, a surviving short one
// a white "▼" over its high (or, while the 20-bar average still rises by
// 0.2 % or more, only once the next two bars agree; a hollow "▽" when they
// are not there yet). Each solid mark opens a position whose exit walk
// (calc_exit_prc) draws its line and lists its next-day exit price.
//
// Second stage, display mode 5 only (cci_mode_d): the top-turn families (A:
// CCI in the top band, B: CCI turning down on a new high) print a cyan "▽"
// at the right edge or make the bar a short candidate once the next bars
// broke down; the bottom families (C: CCI in the bottom band, D: CCI turning
// up on a new low) print a magenta "△" at the edge or make it a long
// candidate once the next bars broke out, each only when the bar's traffic
// light is at 3 or more either way or a volume-and-candle screen passes.
// The candidates go through the filters again (with a J condition, without
// the recent-swing step) and through the confirmation stages with a
// follow-through test on the next two bars; a bar with a solid second-stage
// mark opens its exit walk, and while the warning lines are on its later
// bars up to the exit bar get a vertical warning line where the position
// fades.
//
// A signal on the bar before end_bar is handed to the AI selection
// (raise_ai_signal) when its entry price, the next close less rev_gap, lies
// within today's range of the stock; otherwise ai_trd is left 0.
//
// Ratios and products are formed in double precision and rounded to single
// before they are compared with the single nearest the threshold. A zero
// divisor (a close, an open or an average of a bar without data), or a ten-
// bar volume window that is all spikes, skips the rest of the bar's stages;
// the pass goes on with the next bar. Rows after last_bar hold no bar: they
// read as 0 and confirm nothing.

#include <array>
#include <optional>
#include <span>
#include <string>

#include "chart/overlay/cci_bali.h"
#include "chart/overlay/cci_bali_kept.h"
#include "chart/overlay/overlay_frame.h"
#include "chart/strategy_marks/work_series.h"

namespace chart {

class f_pan;
struct FrameMarks;

// The J line (3K - 2D of the 9-bar KD) around bar i as calc_work_kd(i + 1, 9)
// leaves it in sig_rows: J(k) of bar i + k, k = -8 .. +1.
struct JLine {
    std::array<float, 10> v{};
    float operator()(int k) const { return v.at(static_cast<std::size_t>(k + 8)); }
};
JLine j_line(const strategy_marks::SigRows& rows);
// The same of rows 100.. of the work rows (kd_tail[row - 100]).
JLine j_line(const strategy_marks::sig_row* kd_tail);

enum class CciStage { first, second };

// Stage 1 of a long (up) or short signal of bar i: a rising (falling) 20-bar
// average, or enough volume unless the price is still near the average while
// J(-1..+1) is deep (high).
bool trend_stage(const OverlayBars& b, const JLine& j, int i, bool up);
// The bar before i was a 3 % body against the signal that bars i and i + 1
// did not undo, on fading volume.
bool undone_by_prior_body(const OverlayBars& b, int i, bool up);

// The J-collapse (long, up) or J-surge (short) filter of a candidate of bar
// i: when J(0..-1) reached an extreme 85 away from one of J(-6..-8), the
// candidate stays only with a price near its 20-bar average on bars i and
// i - 1, or calm bars i - 5 .. i - 8, and j_ok. False when it is cancelled.
bool j_collapse_kept(const OverlayBars& b, const JLine& j, int i, bool up, bool j_ok);

// The candidate filters of bar i: false when the candidate is cancelled.
bool long_candidate_kept(const OverlayBars& b, const JLine& j, int i, CciStage stage);
bool short_candidate_kept(const OverlayBars& b, const JLine& j, int i, CciStage stage);

// The confirmation stages of a long candidate of bar i (the second stage
// also asks for a J line not falling into bar i + 1 and for follow-through).
bool long_signal_passes(const OverlayBars& b, const JLine& j, int i, CciStage stage);

enum class ShortSignal {
    none,
    solid,      // "▼" on a flat or falling average: hand-over and circle allowed
    confirmed,  // "▼" on a rising average, the next two bars agreeing
    hollow,     // "▽" on a rising average at the right edge
};
ShortSignal short_signal(const OverlayBars& b, const JLine& j, int i, int end_bar, CciStage stage);
// The glyph of a short signal of bar i that passed its stages: solid below a
// 0.2 % rise of the 20-bar average, else hollow at the right edge, else
// confirmed when the next two bars agree.
ShortSignal short_mark_kind(const OverlayBars& b, int i, int end_bar);

// The measures the turn families share.
struct TurnMeasures {
    float pct_day = 0;        // 100 change / C(-1); 0 when C(-1) <= 0
    float pct_2day = 0;       // 100 (C(0) - C(-2)) / C(-2); 0 when C(-2) <= 0
    float ma_slope = 0;       // 100 (MA20(0) - MA20(-1)) / MA20(0); -999 when MA20(0) <= 0
    float ma_dist = 0;        // % from MA20 of the high above it, the low below it, else the close
    long long vol_avg10 = 0;  // mean volume of the ten bars ending at i without its spikes
    float upper_shadow = 0;   // (H - C) / C(-1)
    float lower_shadow = 0;   // (C - L) / C(-1)
};
// Nothing when C(-1) <= 0 or every volume of the window is a spike (as with
// ten zero volumes): the bar takes no turn.
std::optional<TurnMeasures> turn_measures(const OverlayBars& b, std::span<const float> change, int i);

// Which variant of a top (bottom) family applies: 1 a flat average, 2 one
// sloping against the turn, 3 a stretched move; 0 none.
int top_variant(const TurnMeasures& m);
int bottom_variant(const TurnMeasures& m);

// The volume-and-candle screen of a bottom turn at bar i, m = vol_avg10.
bool bottom_screen(const OverlayBars& b, int i, long long m);

// calc_work_kd(rows, cols, bar, 9) as the pass works it: taken from the
// kept facts when there are some (and they keep the bar's rows), else
// worked on its own the first time and through a series of the columns made
// at the second (a pass whose other bars the facts keep works one bar, the
// one after the newest); a call for the bar of the call before puts the
// same rows back (the facts' rows, or without facts WorkKd's). With facts,
// the rows before row 100 are held back as CciBarFacts::kd_for_pass has it:
// the pass writes them with put_held_kd().
class CciKd {
public:
    void use_facts(CciBarFacts* facts) { facts_ = facts; }
    void operator()(strategy_marks::SigRows& rows, const ind::BarColumns& cols, int bar, int n);

private:
    CciBarFacts* facts_ = nullptr;
    std::optional<strategy_marks::WorkKdSeries> series_;
    strategy_marks::WorkKd work_;
    int worked_ = 0;  // the calls the facts did not serve
};

// One bar of the pass as the stages see it.
// The chart parts it reads: the stock's restoration gap and today's range
// (doc), the display modes (cfg), the shown bars and the period (view), the
// drawer's traffic-light levels (work: a bottom turn sets entry 0 to 0); a
// hand-over writes ai_trd (shared).
struct CciStageBar {
    const ChartDocument& doc;
    const ChartSettings& cfg;
    const ChartView& view;
    ChartWork& work;
    ChartShared& shared;
    FrameMarks& marks;  // the drawing's (long_cand, short_cand)
    f_pan& w;
    const OverlayFrame& f;
    OverlayBars b;  // the run's columns
    ind::BarColumns cols;
    const CciBaliSeries& cci;
    int end_bar = 0;

    int i = 0;
    double x = 0;  // centre of bar i, a whole number
    CciBand band;
    int flow_pivot = 0;
    // The 9-bar KD of bar i + 1: the frame's call computes it, the second
    // stage's call puts the same rows back.
    CciKd work_kd{};
    // The pass's record of what it draws and writes (cci_bali_kept.h), or
    // none.
    CciRecord* record = nullptr;
    // The window's kept bar facts the exit walks are taken from, or none.
    CciBarFacts* facts = nullptr;
};

// The J line of the KD the bar's rows hold (those the facts hold back
// read where they are kept).
JLine cci_j_line(const CciStageBar& bar);

// The pane the stages of `bar` draw on: P_main_m, writing down each step in
// the bar's record.
CciPane cci_stage_pane(CciStageBar& bar);

// calc_exit_prc (strategy_marks/exit_walks.h) of bar i through `pane`; the
// newest row of the bars the walk read (-1: none).
int cci_exit_prc(CciStageBar& bar, CciPane& pane, int dir);
// The second stage's exit of bar i: calc_exit_prc, then the warning lines
// (which read no row past the walk's); the newest row read.
int cci_turn_exit(CciStageBar& bar, int dir);
// The exit of bar i of the first (stage 0) or the second stage (1), its
// steps written down after an exit_walk step in the bar's record.
void cci_exit_walk(CciStageBar& bar, int stage, int dir);

// The first stage of bar i; then, in display mode 5, the second.
void cci_signal_stages(CciStageBar& bar);

// The second stage of bar i: the turn families, their filters, signals and
// exits.
void cci_turn_stage(CciStageBar& bar);

// The white "▲" of a long signal under the low of bar i, the hand-over on
// the bar before end_bar and the weekly circle.
void draw_long_signal(CciStageBar& bar);
// The white glyph of a short signal over the high of bar i, with the
// hand-over and the weekly circle of a solid one; true when a "▼" was
// printed (a position opens).
bool draw_short_signal(CciStageBar& bar, ShortSignal signal);

}  // namespace chart
