#pragma once
// The ordered table of the overlays the main-chart drawer runs after its bar
// loop. Each entry names its procedure, says in which stage it runs, when its
// display flags ask for it and how it is called; the drawer runs a stage's
// entries in table order. An overlay computes through the indicator library,
// then paints on P_main_m with the scale the drawer fixed.
//
// Stages: after_bar_loop runs right after the bar loop (the volume-price and
// average-price divergences, the strategy overlays, the traffic light);
// after_index_lines runs after the index monitor lines (moving averages,
// Bollinger channel, SAR, the stop-loss and strategy 7 overlays).
//
// The divergence entries hand their results on through the drawing's
// FrameMarks (chart/frame_marks.h), which the drawer passes in OverlayArgs:
// the volume-price divergence fills the lists and per-bar codes the
// average-price divergence reads, and both add to the codes strategy 3
// reads, so those three keep their order; the engines' work rows are
// worked afresh for each bar. The strategy overlays also add their next-day
// exit prices to one list (strategy_marks/exit_walks.h) in table order.
// draw_qty_prc and draw_cci_bali each run at most once per drawing,
// draw_cci_bali always after draw_qty_prc.
//
// Each entry runs on its own: a failure inside one (a missing settings file,
// a row out of range, a zero divisor) ends that overlay where it stands,
// keeping what it drew, is reported as a paint failure (pane_paint.h), and
// the next entry runs.
//
// A new overlay is one entry here and one file with its procedure (declared
// in render/overlay_hooks.h, the names the drawer calls).

#include <span>

namespace chart {

class f_pan;
struct ChartState;
struct FrameMarks;

enum class OverlayStage { after_bar_loop, after_index_lines };

// What the drawer hands every overlay: the main pane's scale and base, the
// drawing's bar width and its marks.
struct OverlayArgs {
    float& main_scale;
    float& main_base;
    double& bw;
    FrameMarks& marks;
};

struct OverlayEntry {
    const char* name;
    OverlayStage stage;
    bool (*wanted)(const ChartState& s);
    void (*run)(f_pan& w, OverlayArgs& args);
};

std::span<const OverlayEntry> overlay_table();

// Runs the entries of `stage` whose flags ask for them, in table order;
// `trace` (may be null) receives each entry's name just before it runs.
void run_overlays(f_pan& w, OverlayStage stage, OverlayArgs& args, void (*trace)(const char* name));

}  // namespace chart
