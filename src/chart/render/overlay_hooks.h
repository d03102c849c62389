#pragma once
// The engines, overlays, tools and read-outs of the chart's later parts that
// the main-chart drawer calls, under the names those parts give them, each
// defined in its own folder; the strategy-5 overlay (overlay_hooks.cpp)
// draws nothing, on purpose.
//
// An overlay of the overlay table (overlay/overlay_table.h) is a pair:
// compute_X(doc, settings, view, marks) reads the chart and leaves what it
// will draw in its part of the drawing's marks (chart/frame_marks.h), with
// no canvas; paint_X(pane, view, marks) draws that on P_main_m and works out
// nothing. compute takes the main pane's scale and base from the view
// (main_scale, main_base) and the pane's size and bar width from the marks.
// The overlays not yet split receive the window, then the marks when they
// read or write them, then the scale and base by reference.
//
// Order of the calls in one drawing of the main pane:
//   before the bar loop   draw_week_arrows (trend arrows, day and week),
//                         draw_inout_marks (loads inout_vals / inout_count),
//                         draw_cci_bali (traffic light, day period)
//   in the bar loop       test_put_signal, draw_pres_signals, draw_k_patterns
//   after the bar loop    the overlay table (overlay/overlay_table.h):
//                         draw_qty_prc, draw_bali_marks, draw_cci_bali,
//                         draw_divergence_setups, draw_consolidation_boxes,
//                         the strategy-5 pair, draw_light;
//                         calc_wr9_series (index monitor lines);
//                         the table again: the moving averages, the
//                         Bollinger channel and the SAR (compute and paint
//                         each), draw_pan6, draw_top_bottom_marks;
//                         draw_cut_line (user lines, tools/rubber_lines.h);
//                         show_main_legend; auto_apply_program (program
//                         overlay, notes/program_overlay.h)
//
// The moving averages, the Bollinger channel, the volume-price divergence
// and the bar tests live in overlay/ (one file each).

#include <cstdint>
#include <string>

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

// ---- trend, chip and volume engines
void draw_week_arrows(f_pan& w, ChartState& s);
// Loads the in/out-flow values into the marks' inout_vals (entry inout_count
// is end_bar's) and inout_count (trend/inout_pane.cpp); the drawer draws the
// marks from them.
void draw_inout_marks(const ChartDocument& doc, const ChartShared& shared, const ChartView& view, FrameMarks& marks);
// The strategy-5 overlay: nothing to compute or paint.
void compute_pan5(const ChartDocument& doc, const ChartSettings& set, const ChartView& view, FrameMarks& marks);
void paint_pan5(ui::Canvas& pane, const ChartView& view, const FrameMarks& marks);

// ---- main-chart overlays
// The moving averages (overlay/ma_lines.h); hand_back_ma_lines gives the
// marks flag ma.inf set to the program-wide ma_deduct_on.
void compute_ma_lines(const ChartDocument& doc, const ChartSettings& set, const ChartView& view, FrameMarks& marks);
void paint_ma_lines(ui::Canvas& pane, const ChartView& view, const FrameMarks& marks);
void hand_back_ma_lines(ChartShared& shared, const FrameMarks& marks);
// The Bollinger channel and boxes (overlay/bollinger_overlay.h).
void compute_bol(const ChartDocument& doc, const ChartSettings& set, const ChartView& view, FrameMarks& marks);
void paint_bol(ui::Canvas& pane, const ChartView& view, const FrameMarks& marks);
void draw_divergence_setups(f_pan& w, const ChartDocument& doc, const ChartSettings& cfg, const ChartView& view,
                            ChartWork& work, ChartShared& shared, FrameMarks& marks, float& main_scale,
                            float& main_base);
// The strategy 4 overlay (overlay/consolidation_boxes.h) still draws with the
// window: its stop lines are the exit walks of strategy_marks/exit_walks.h.
// Average-price divergence; mode is always -1 from the drawer.
void draw_cci_bali(f_pan& w, const ChartDocument& doc, const ChartSettings& cfg, const ChartView& view, ChartWork& work,
                   ChartShared& shared, FrameMarks& marks, float& main_scale, float& main_base, int& mode);
// Selected short signal of daily bar i of the view: result -1 when it shows
// one, else 0.
void test_put_signal(const ChartView& view, int i, int& result);

// ---- oscillator engines
// The parabolic SAR (osc/sar_overlay.h).
void compute_sar(const ChartDocument& doc, const ChartSettings& set, const ChartView& view, FrameMarks& marks);
void paint_sar(ui::Canvas& pane, const ChartView& view, const FrameMarks& marks);
// Fills wr9_series with the 9-bar Williams %R of the visible bars
// (osc/wr9_series.cpp).
void calc_wr9_series(const ChartView& view, ChartWork& work);

// ---- strategy signal engines
// The traffic light (strategy_marks/draw_light.cpp); it runs only when
// strategy_marks::light_runs says so.
void draw_light(f_pan& w, const ChartSettings& settings, const ChartView& view, ChartWork& work, FrameMarks& marks,
                float& main_scale, float& main_base, double& bw);
void draw_bali_marks(f_pan& w, const ChartView& view, FrameMarks& marks, float& main_scale, float& main_base);
void draw_pan6(f_pan& w, const ChartView& view, FrameMarks& marks, float& main_scale, float& main_base);

// ---- tools and read-outs
// draw_cut_line, the user line through two points extended across P_main_m,
// is in tools/rubber_lines.h.
// show_main_legend and show_cursor_legend are render/main_legend.h.
// draw_gold_lines (the golden-section levels) and draw_price_qty (the
// price-volume distribution) are in tools/gold_lines.h and tools/price_qty.h.

// ---- annotations and the strategy program
// "U", "D" or another text for bar i.
void draw_pres_signals(f_pan& w, const ChartView& view, int i, std::string& sig);
// Leaves kpat_dir ("U", "D" or other) and kpat_name in the drawing's marks.
void draw_k_patterns(f_pan& w, const ChartView& view, FrameMarks& marks, int& i);
// C_prg1_Click and the rest of the strategy program on the chart are in
// notes/program_overlay.h.

}  // namespace chart
