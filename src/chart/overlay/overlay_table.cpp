// The main-chart overlays in the order the drawer runs them.

#include "chart/overlay/overlay_table.h"

#include <array>
#include <cstring>
#include <exception>

#include "chart/chart_state.h"
#include "chart/overlay/consolidation_boxes.h"
#include "chart/overlay/kept_marks.h"
#include "chart/overlay/kept_overlays.h"
#include "chart/render/overlay_hooks.h"
#include "chart/render/pane_paint.h"
#include "chart/shell/f_pan.h"
#include "chart/strategy_marks/divergence_marks.h"
#include "chart/strategy_marks/light_paint.h"
#include "chart/strategy_marks/light_state.h"

namespace chart {

namespace {

bool on(int flag) { return flag == -1; }
bool strategy3_period(const ChartSettings& s, const ChartView& v) {
    return on(s.pan3_on) && v.period_mode >= 1 && v.period_mode <= 3;
}

// The overlays that still draw in one call with the window (the entries
// with `run`): the average-price divergence, the bali marks, strategies 3,
// 4 and 6 and the traffic light. Their exit walks draw and refresh the
// legend through the window, and the light reads the window's sensitivity
// choice.
// The bali marks (the divergence marks' engine), worked again only when
// the shown bars, the view, the pane or the rows they start from changed.
void draw_kept_bali_marks(f_pan& w, const ChartView& view, ChartWork& work, OverlayArgs& a) {
    using namespace strategy_marks;
    ui::Canvas& pane = w.P_main_m;
    const LightGeometry geo = main_pane_geometry(view, pane, a.main_scale, a.main_base);
    paint_marks(pane, kept_engine_marks(work.kept_bali_marks, divergence_marks, view_bars(view), a.marks.sig_rows,
                                        view.first_bar, view.end_bar, geo));
}

void run_cci_bali(f_pan& w, ChartState& s, OverlayArgs& a) {
    int show_marks = -1;
    draw_cci_bali(w, s, s, s, s, s, a.marks, a.main_scale, a.main_base, show_marks);
}

using S = const ChartSettings&;
using V = const ChartView&;

void kept_qty_prc(ChartWork& work, S s, V v, FrameMarks& m) {
    compute_kept_qty_prc(work.kept_overlays.get().qty_prc, s, v, m);
}
constexpr auto kAfterLoop = OverlayStage::after_bar_loop;
constexpr auto kAfterIndex = OverlayStage::after_index_lines;

const std::array kTable{
    OverlayEntry{.name = "draw_qty_prc",
                 .stage = kAfterLoop,
                 .wanted = [](S s, V v) { return on(s.qty_prc_on) || strategy3_period(s, v); },
                 .compute = compute_qty_prc,
                 .paint = paint_qty_prc,
                 .kept_compute = kept_qty_prc},
    OverlayEntry{.name = "draw_bali_marks",
                 .stage = kAfterLoop,
                 .wanted = [](S s, V) { return on(s.bali_on); },
                 .run = [](f_pan& w, ChartState& s, OverlayArgs& a) { draw_kept_bali_marks(w, s, s, a); }},
    // The average-price divergence reads the volume-price lists: without the
    // volume-price overlay on, they are filled right before it.
    OverlayEntry{.name = "draw_qty_prc",
                 .stage = kAfterLoop,
                 .wanted = [](S s, V v) { return on(s.cci_bali_on) && s.qty_prc_on == 0 && !strategy3_period(s, v); },
                 .compute = compute_qty_prc,
                 .paint = paint_qty_prc,
                 .kept_compute = kept_qty_prc},
    OverlayEntry{.name = "draw_cci_bali",
                 .stage = kAfterLoop,
                 .wanted =
                     [](S s, V v) {
                         return (on(s.cci_bali_on) && (on(s.qty_prc_on) || s.qty_prc_on == 0)) ||
                                strategy3_period(s, v);
                     },
                 .run = run_cci_bali},
    OverlayEntry{
        .name = "draw_divergence_setups",
        .stage = kAfterLoop,
        .wanted = [](S s, V) { return on(s.pan3_on); },
        .run = [](f_pan& w, ChartState& s,
                  OverlayArgs& a) { draw_divergence_setups(w, s, s, s, s, s, a.marks, a.main_scale, a.main_base); }},
    // The boxes' stop lines are the strategy exit walks, drawn with the
    // window (strategy_marks/exit_walks.h).
    OverlayEntry{.name = "draw_consolidation_boxes",
                 .stage = kAfterLoop,
                 .wanted = [](S s, V) { return on(s.pan4_on); },
                 .run = [](f_pan& w, ChartState& s,
                           OverlayArgs& a) { draw_consolidation_boxes(w, s, s, s, a.main_scale, a.main_base); }},
    OverlayEntry{.name = "draw_pan5",
                 .stage = kAfterLoop,
                 .wanted = [](S s, V) { return on(s.pan5_on); },
                 .compute = compute_pan5,
                 .paint = paint_pan5},
    OverlayEntry{.name = "draw_light",
                 .stage = kAfterLoop,
                 .wanted = [](S s, V v) { return strategy_marks::light_runs(s.light_on, s.light_mode, v.period_mode); },
                 .run = [](f_pan& w, ChartState& s,
                           OverlayArgs& a) { draw_light(w, s, s, s, a.marks, a.main_scale, a.main_base, a.bw); }},
    OverlayEntry{.name = "draw_ma_lines",
                 .stage = kAfterIndex,
                 .wanted = [](S s, V) { return on(s.ma_on); },
                 .compute = compute_ma_lines,
                 .paint = paint_ma_lines,
                 .hand_back = hand_back_ma_lines,
                 .kept_compute = [](ChartWork& work, S, V v,
                                    FrameMarks& m) { compute_kept_ma_lines(work.kept_overlays.get().ma_lines, v, m); }},
    OverlayEntry{.name = "draw_bol",
                 .stage = kAfterIndex,
                 .wanted = [](S s, V) { return on(s.bol_on); },
                 .compute = compute_bol,
                 .paint = paint_bol,
                 .kept_compute = [](ChartWork& work, S s, V v,
                                    FrameMarks& m) { compute_kept_bol(work.kept_overlays.get().bollinger, s, v, m); }},
    OverlayEntry{.name = "draw_sar",
                 .stage = kAfterIndex,
                 .wanted = [](S s, V) { return on(s.sar_on); },
                 .compute = compute_sar,
                 .paint = paint_sar},
    OverlayEntry{
        .name = "draw_pan6",
        .stage = kAfterIndex,
        .wanted = [](S s, V) { return on(s.pan6_on); },
        .run = [](f_pan& w, ChartState& s, OverlayArgs& a) { draw_pan6(w, s, a.marks, a.main_scale, a.main_base); }},
    OverlayEntry{.name = "draw_top_bottom_marks",
                 .stage = kAfterIndex,
                 .wanted = [](S s, V) { return on(s.pan7_on); },
                 .compute = compute_top_bottom_marks,
                 .paint = paint_top_bottom_marks,
                 .kept_compute =
                     [](ChartWork& work, S, V v, FrameMarks& m) {
                         compute_kept_top_bottom_marks(work.kept_overlays.get().top_bottom, v, m, &work.kept_cci.facts);
                     }},
};

}  // namespace

std::span<const OverlayEntry> overlay_table() { return kTable; }

const OverlayEntry* find_overlay(const char* name) {
    for (const OverlayEntry& e : kTable)
        if (std::strcmp(e.name, name) == 0) return &e;
    return nullptr;
}

void run_overlay(const OverlayEntry& e, f_pan& w, ChartState& s, OverlayArgs& args) {
    if (e.run) {
        paint_step(e.name, [&] { e.run(w, s, args); });
        return;
    }
    FrameMarks& marks = args.marks;
    marks.bw = args.bw;
    marks.pane_width = w.P_main_m.scale_width();
    marks.pane_height = w.P_main_m.scale_height();
    std::exception_ptr failure;
    try {
        if (e.kept_compute) e.kept_compute(s, s, s, marks);
        else e.compute(s, s, s, marks);
    } catch (...) {
        failure = std::current_exception();
    }
    if (e.hand_back) e.hand_back(s, marks);
    paint_step(e.name, [&] { e.paint(w.P_main_m, s, marks); });
    if (failure) paint_step(e.name, [&] { std::rethrow_exception(failure); });
}

void run_overlays(f_pan& w, ChartState& s, OverlayStage stage, OverlayArgs& args, void (*trace)(const char* name)) {
    for (const OverlayEntry& e : kTable) {
        if (e.stage != stage || !e.wanted(s, s)) continue;
        if (trace) trace(e.name);
        run_overlay(e, w, s, args);
    }
}

}  // namespace chart
