#pragma once
// The engines, overlays, tools and read-outs of the chart's later parts that
// the main-chart drawer calls, under the names those parts give them, each
// defined in its own folder; draw_pan5 (overlay_hooks.cpp) draws nothing, on
// purpose.
//
// Every overlay receives the main pane's scale and base by reference,
// (main_scale, main_base) in that order, and draws on P_main_m; those that
// read or write the drawing's marks (chart/frame_marks.h) receive them
// before the scale.
//
// Order of the calls in one drawing of the main pane:
//   before the bar loop   draw_week_arrows (trend arrows, day and week),
//                         draw_inout_marks (loads inout_vals / inout_count),
//                         draw_cci_bali (traffic light, day period)
//   in the bar loop       test_put_signal, draw_pres_signals, draw_k_patterns
//   after the bar loop    the overlay table (overlay/overlay_table.h):
//                         draw_qty_prc, draw_bali_marks, draw_cci_bali,
//                         draw_divergence_setups, draw_consolidation_boxes, draw_pan5, draw_light;
//                         calc_wr9_series (index monitor lines);
//                         the table again: draw_ma_lines, draw_bol,
//                         draw_sar, draw_pan6, draw_top_bottom_marks;
//                         draw_cut_line (user lines, tools/rubber_lines.h);
//                         show_main_legend; auto_apply_program (program
//                         overlay, notes/program_overlay.h)
//
// The moving averages, the Bollinger channel, the volume-price divergence
// and the bar tests live in overlay/ (one file each).

#include <cstdint>
#include <string>

namespace chart {

class f_pan;
struct ChartDocument;
struct ChartSettings;
struct ChartShared;
struct ChartView;
struct ChartWork;
struct FrameMarks;

// ---- trend, chip and volume engines
void draw_week_arrows(f_pan& w);
// Loads the in/out-flow values into inout_vals (entry inout_count is
// end_bar's) and inout_count (trend/inout_pane.cpp); the drawer draws the
// marks from them.
void draw_inout_marks(f_pan& w);
void draw_pan5(f_pan& w);

// ---- main-chart overlays
void draw_ma_lines(f_pan& w, float& main_scale, float& main_base);
void draw_bol(f_pan& w, float& main_scale, float& main_base);
void draw_qty_prc(f_pan& w, const ChartDocument& doc, const ChartSettings& cfg, const ChartView& view,
                  FrameMarks& marks, float& main_scale, float& main_base);
void draw_divergence_setups(f_pan& w, const ChartDocument& doc, const ChartSettings& cfg, const ChartView& view,
                            ChartWork& work, ChartShared& shared, FrameMarks& marks, float& main_scale,
                            float& main_base);
void draw_consolidation_boxes(f_pan& w, float& main_scale, float& main_base);
void draw_top_bottom_marks(f_pan& w, const ChartDocument& doc, const ChartSettings& cfg, const ChartView& view,
                           FrameMarks& marks, float& main_scale, float& main_base);
// Average-price divergence; mode is always -1 from the drawer.
void draw_cci_bali(f_pan& w, const ChartDocument& doc, const ChartSettings& cfg, const ChartView& view, ChartWork& work,
                   ChartShared& shared, FrameMarks& marks, float& main_scale, float& main_base, int& mode);
// Selected short signal of daily bar i: result -1 when it shows one, else 0.
void test_put_signal(f_pan& w, int i, int& result);

// ---- oscillator engines
void draw_sar(f_pan& w, float& main_scale, float& main_base);
// Fills wr9_series with the 9-bar Williams %R of the visible bars
// (osc/wr9_series.cpp).
void calc_wr9_series(f_pan& w);

// ---- strategy signal engines
// The traffic light (strategy_marks/draw_light.cpp); it runs only when
// strategy_marks::light_runs says so.
void draw_light(f_pan& w, FrameMarks& marks, float& main_scale, float& main_base, double& bw);
void draw_bali_marks(f_pan& w, FrameMarks& marks, float& main_scale, float& main_base);
void draw_pan6(f_pan& w, FrameMarks& marks, float& main_scale, float& main_base);

// ---- tools and read-outs
// draw_cut_line, the user line through two points extended across P_main_m,
// is in tools/rubber_lines.h.
void show_main_legend(f_pan& w, int& a, int& b, int& c);
// draw_gold_lines (the golden-section levels) and draw_price_qty (the
// price-volume distribution) are in tools/gold_lines.h and tools/price_qty.h.

// ---- annotations and the strategy program
// "U", "D" or another text for bar i.
void draw_pres_signals(f_pan& w, int i, std::string& sig);
// Leaves kpat_dir ("U", "D" or other) and kpat_name in the chart state.
void draw_k_patterns(f_pan& w, int& i);
// C_prg1_Click and the rest of the strategy program on the chart are in
// notes/program_overlay.h.

}  // namespace chart
