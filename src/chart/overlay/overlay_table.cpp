// The main-chart overlays in the order the drawer runs them.

#include "chart/overlay/overlay_table.h"

#include <array>

#include "chart/chart_state.h"
#include "chart/render/overlay_hooks.h"
#include "chart/render/pane_paint.h"
#include "chart/strategy_marks/light_state.h"

namespace chart {

namespace {

bool on(int flag) { return flag == -1; }
bool strategy3_period(const ChartState& s) { return on(s.pan3_on) && s.period_mode >= 1 && s.period_mode <= 3; }

// Scale-and-base overlays.
template <void (*draw)(f_pan&, float&, float&)>
void scaled(f_pan& w, OverlayArgs& a) {
    draw(w, a.main_scale, a.main_base);
}

// Overlays that read or write the drawing's marks.
template <void (*draw)(f_pan&, FrameMarks&, float&, float&)>
void marked(f_pan& w, OverlayArgs& a) {
    draw(w, a.marks, a.main_scale, a.main_base);
}

void run_cci_bali(f_pan& w, OverlayArgs& a) {
    int show_marks = -1;
    draw_cci_bali(w, chart_state(), chart_state(), chart_state(), chart_state(), chart_state(), a.marks, a.main_scale,
                  a.main_base, show_marks);
}

using S = const ChartState&;
constexpr auto kAfterLoop = OverlayStage::after_bar_loop;
constexpr auto kAfterIndex = OverlayStage::after_index_lines;

const std::array kTable{
    OverlayEntry{"draw_qty_prc", kAfterLoop, [](S s) { return on(s.qty_prc_on) || strategy3_period(s); },
                 [](f_pan& w, OverlayArgs& a) {
                     draw_qty_prc(w, chart_state(), chart_state(), chart_state(), a.marks, a.main_scale, a.main_base);
                 }},
    OverlayEntry{"draw_bali_marks", kAfterLoop, [](S s) { return on(s.bali_on); }, marked<draw_bali_marks>},
    // The average-price divergence reads the volume-price lists: without the
    // volume-price overlay on, they are filled right before it.
    OverlayEntry{"draw_qty_prc", kAfterLoop,
                 [](S s) { return on(s.cci_bali_on) && s.qty_prc_on == 0 && !strategy3_period(s); },
                 [](f_pan& w, OverlayArgs& a) {
                     draw_qty_prc(w, chart_state(), chart_state(), chart_state(), a.marks, a.main_scale, a.main_base);
                 }},
    OverlayEntry{
        "draw_cci_bali", kAfterLoop,
        [](S s) { return (on(s.cci_bali_on) && (on(s.qty_prc_on) || s.qty_prc_on == 0)) || strategy3_period(s); },
        run_cci_bali},
    OverlayEntry{"draw_divergence_setups", kAfterLoop, [](S s) { return on(s.pan3_on); },
                 [](f_pan& w, OverlayArgs& a) {
                     draw_divergence_setups(w, chart_state(), chart_state(), chart_state(), chart_state(),
                                            chart_state(), a.marks, a.main_scale, a.main_base);
                 }},
    OverlayEntry{"draw_consolidation_boxes", kAfterLoop, [](S s) { return on(s.pan4_on); },
                 scaled<draw_consolidation_boxes>},
    OverlayEntry{"draw_pan5", kAfterLoop, [](S s) { return on(s.pan5_on); },
                 [](f_pan& w, OverlayArgs&) { draw_pan5(w); }},
    OverlayEntry{"draw_light", kAfterLoop,
                 [](S s) { return strategy_marks::light_runs(s.light_on, s.light_mode, s.period_mode); },
                 [](f_pan& w, OverlayArgs& a) { draw_light(w, a.marks, a.main_scale, a.main_base, a.bw); }},
    OverlayEntry{"draw_ma_lines", kAfterIndex, [](S s) { return on(s.ma_on); }, scaled<draw_ma_lines>},
    OverlayEntry{"draw_bol", kAfterIndex, [](S s) { return on(s.bol_on); }, scaled<draw_bol>},
    OverlayEntry{"draw_sar", kAfterIndex, [](S s) { return on(s.sar_on); }, scaled<draw_sar>},
    OverlayEntry{"draw_pan6", kAfterIndex, [](S s) { return on(s.pan6_on); }, marked<draw_pan6>},
    OverlayEntry{"draw_top_bottom_marks", kAfterIndex, [](S s) { return on(s.pan7_on); },
                 [](f_pan& w, OverlayArgs& a) {
                     draw_top_bottom_marks(w, chart_state(), chart_state(), chart_state(), a.marks, a.main_scale,
                                           a.main_base);
                 }},
};

}  // namespace

std::span<const OverlayEntry> overlay_table() { return kTable; }

void run_overlays(f_pan& w, OverlayStage stage, OverlayArgs& args, void (*trace)(const char* name)) {
    const ChartState& s = chart_state();
    for (const OverlayEntry& e : kTable) {
        if (e.stage != stage || !e.wanted(s)) continue;
        if (trace) trace(e.name);
        paint_step(e.name, [&] { e.run(w, args); });
    }
}

}  // namespace chart
