#pragma once
// The ordered table of the overlays the main-chart drawer runs after its bar
// loop. Each entry names its overlay, says in which stage it runs and when
// its display flags ask for it, and gives two procedures:
//   compute reads the document, the settings and the view, works its
//     indicators and leaves everything it will draw in its part of the
//     drawing's FrameMarks (chart/frame_marks.h); it has no canvas;
//   paint draws on P_main_m what compute left, in the order the overlay
//     always drew it, and works out nothing.
// The drawer runs a stage's entries in table order, each one's compute and
// then its paint; the table's order is the order in which the overlays are
// painted over each other.
//
// Stages: after_bar_loop runs right after the bar loop (the volume-price and
// average-price divergences, the strategy overlays, the traffic light);
// after_index_lines runs after the index monitor lines (moving averages,
// Bollinger channel, SAR, the stop-loss and strategy 7 overlays).
//
// What FrameMarks carries from one overlay to a later one: the
// volume-price divergence's top and bottom lists and the per-bar codes it
// adds to, which the average-price divergence reads and adds to; both codes
// strategy 3 reads; the average-price divergence's mark list and signs; and
// the strategy engines' work rows, worked afresh for each bar. The strategy
// overlays also add their next-day exit prices to one list
// (strategy_marks/exit_walks.h) in table order. draw_qty_prc and
// draw_cci_bali each run at most once per drawing, draw_cci_bali always
// after draw_qty_prc. The moving averages, the Bollinger channel and the SAR
// leave their buffers in FrameMarks for the legend (render/main_legend.h)
// and the cursor marks.
//
// Each entry runs on its own: a failure inside one (a missing settings file,
// a row out of range, a zero divisor) ends its compute where it stands; what
// it had recorded is painted, the failure is reported as a paint failure
// (pane_paint.h), and the next entry runs.
//
// A new overlay is one entry here and one file with its compute and paint
// (declared in render/overlay_hooks.h, the names the drawer calls). One
// whose work the window keeps from drawing to drawing (kept_compute) adds
// three things more, or a drawing may show work kept from other inputs:
//   its key: every input its compute reads, in one value built by one
//     function and compared by a defaulted == (common/kept_check.h): the
//     settings files' values, the frame (overlay_frame_key), each display
//     flag and mode of ChartSettings it reads, the columns of the shown
//     series it reads and what the marks held before it ran. Its store is
//     the kept template's: on a hit the check, then the kept result; else
//     the work, then kept (nothing kept from a run that fails);
//   its walk: a step for each of those inputs in the chart's overlay tests
//     (tests/chart/overlay/input_walk.h), each of which changes what is
//     drawn, and its walk data in the walk over every flag and mode of
//     ChartSettings (the flag table beside the struct), so that an input
//     left out of the key fails a step;
//   the check: its store works the result afresh on a hit as well while the
//     check of kept work is on (chart/overlay/kept_check.h, floating values
//     compared bit for bit by KeptBits), as the chart's tests run.

#include <span>

namespace ui {
class Canvas;
}

namespace chart {

class f_pan;
struct ChartDocument;
struct ChartSettings;
struct ChartShared;
struct ChartState;
struct ChartView;
struct ChartWork;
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
    bool (*wanted)(const ChartSettings& set, const ChartView& view);
    void (*compute)(const ChartDocument& doc, const ChartSettings& set, const ChartView& view,
                    FrameMarks& marks) = nullptr;
    void (*paint)(ui::Canvas& pane, const ChartView& view, const FrameMarks& marks) = nullptr;
    // What an overlay hands back to the program-wide values after its
    // compute, failed or not (may be null).
    void (*hand_back)(ChartShared& shared, const FrameMarks& marks) = nullptr;
    // compute with what the window kept from the drawing before (may be
    // null): the same marks, worked only when what they are worked from
    // changed.
    void (*kept_compute)(ChartWork& work, const ChartSettings& set, const ChartView& view, FrameMarks& marks) = nullptr;
    // Temporary: an overlay not yet split into compute and paint runs in one
    // call with the window, as before; compute and paint are then null.
    void (*run)(f_pan& w, ChartState& s, OverlayArgs& args) = nullptr;
};

std::span<const OverlayEntry> overlay_table();
// The first entry named `name`, or null.
const OverlayEntry* find_overlay(const char* name);

// Runs one entry as the drawer does: its compute, then its paint of what
// compute left (also after a failure), then the failure reported. The marks'
// bar width and pane size are set from `args` and the pane first.
void run_overlay(const OverlayEntry& e, f_pan& w, ChartState& s, OverlayArgs& args);

// Runs the entries of `stage` whose flags ask for them, in table order, on
// the state `s` (the document, settings and view they read, the program-wide
// values they hand back); `trace` (may be null) receives each entry's name
// just before it runs.
void run_overlays(f_pan& w, ChartState& s, OverlayStage stage, OverlayArgs& args, void (*trace)(const char* name));

}  // namespace chart
