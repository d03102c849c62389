#pragma once
// What a drawing of the main pane computes for its later stages: the
// main-chart drawer hands one FrameMarks to every stage that writes or reads
// it, by parameter, and nothing else reaches it.
//
// The chart window keeps one (f_pan::frame_marks) for what reads the last
// drawing's marks between drawings (the legend and the moving averages'
// marks at the cursor's bar). Every drawing starts it afresh, as a new
// window has it: nothing one drawing leaves reaches the next, so a view
// drawn again draws the same and a stock draws as it would in a new window.
// That holds as well for what a drawing reads before it writes it: the
// per-bar codes of the three bars left of the view that the overlays work
// (the bar loop clears the drawn bars' only; the codes the traffic light's
// pass before the bar loop adds there stay for the overlays after it); the
// 20-bar average's slope, which the re-coding of the divergence codes reads
// (the value of this drawing's last bar with a trend state, else 0); the
// volume-price lists, which that pass before the bar loop reads (empty
// then: the volume-price pass after the bar loop fills them); and the candle
// signals of the bar at the view's left edge where the bar loop stopped
// (first_bar, not drawn: 0), which the traffic light reads with the three
// bars left of it.
//
// Writers and readers, in the order of a drawing:
//   the average-price pass before the bar loop (traffic light, day bars);
//   the bar loop clears bar_div_code and bar_mark_code of every drawn bar
//     and restarts mark_list; it writes candle_flags of every drawn bar and,
//     bar by bar, the candlestick pattern that bar's label shows (kpat_dir,
//     kpat_name);
//   the volume-price divergence (overlay/qty_prc.h) fills qp_down_bars /
//     qp_up_bars and adds to the per-bar codes;
//   the average-price divergence (overlay/cci_bali.h) reads the lists, adds
//     to the codes and fills mark_list, the divergence signs and the slope;
//   strategy 3's overlay (overlay/divergence_setups.h) reads bar_div_code;
//   the traffic light (strategy_marks/draw_light.cpp) writes candle_flags of
//     the three bars left of first_bar and reads them from there on;
//   the index monitor lines leave bull_line_level / bear_line_level for the
//     legend;
//   the average-price pass, strategies 3, 6 and 7, the bali marks and the
//   traffic light each work the strategy engines' rows (sig_rows) bar by bar,
//   the rows of one bar read back at that bar.

#include <array>
#include <string>
#include <vector>

#include "chart/osc/sar_overlay.h"
#include "chart/overlay/bollinger_overlay.h"
#include "chart/overlay/ma_lines.h"
#include "chart/overlay/qty_prc.h"
#include "chart/overlay/top_bottom_marks.h"
#include "chart/strategy_marks/work_series.h"
#include "common/bounds.h"

namespace chart {

struct FrameMarks {
    // ---- the strategy engines' work rows (strategy_marks/work_series.h): each
    // engine fills the rows it asks for, bar by bar; not cleared within a
    // drawing
    strategy_marks::SigRows sig_rows{};

    // ---- the volume-price divergence: its top (down) and bottom (up) bars,
    // entries 1..count, counts restarted by each run
    std::array<int, 201> qp_down_bars{};
    std::array<int, 201> qp_up_bars{};
    int qp_down_count = 0;
    int qp_up_count = 0;

    // ---- the per-bar codes the later overlays read (rows 0..10000): tens
    // the top findings, units the bottom findings (bar_div_code), 10 / 1 for
    // a mark above / below the bar (bar_mark_code)
    std::vector<int> bar_div_code = std::vector<int>(common::kDaySeriesRows, 0);
    std::vector<int> bar_mark_code = std::vector<int>(common::kDaySeriesRows, 0);

    // ---- what the average-price divergence leaves: the bars it marked
    // (entries 1..850, +bar below the low, -bar above the high), the
    // divergence sign per position end_bar - bar (0..850), the divergences
    // of the last 100 bars for the index commentary (positions 1..100 =
    // end_bar - bar + 1), the 20-bar average's slope of the last bar given a
    // trend state, the date of end_bar as text and the bar's candidate flags
    std::array<int, 851> mark_list{};
    int mark_count = 0;
    std::array<int, 851> div_sign_by_pos{};
    std::array<int, 101> index_short_div{};
    std::array<int, 101> index_long_div{};
    float ma20_slope = 0;
    float ma20_slope_next = 0;
    std::string cci_end_date;
    int long_cand = 0;
    int short_cand = 0;

    // ---- what the main-chart drawer's own steps leave for its later steps
    // (render/main_chart.h): the in/out-flow values the engine before the bar
    // loop loads (entry inout_count is end_bar's), the bar loop's flow marks
    // and tradable flags per bar (rows 0..10000) and whether it drew the
    // ex-rights band, the index monitor's bars under a bull / bear line
    // (entry n: bar end_bar - n + 1), the monitor signals (signed bar
    // indexes, +i up, -i down, at most 850) and the user lines' slots of
    // their two dates (lines 1..50)
    std::array<float, 851> inout_vals{};
    int inout_count = 0;
    std::vector<int> flow_marks = std::vector<int>(common::kDaySeriesRows, 0);
    std::vector<int> flow_tradable = std::vector<int>(common::kDaySeriesRows, 0);
    int rev_band_shown = 0;
    std::array<int, 101> bull_line_bars{};
    std::array<int, 101> bear_line_bars{};
    // the monitor line's next-day prices: the level of the bull line (long
    // exit) and of the bear line (short cover) still alive at end_bar, 0 for
    // none
    float bull_line_level = 0;
    float bear_line_level = 0;
    std::vector<int> mon_marks;
    std::array<std::array<int, 3>, 51> cut_slots{};

    // ---- the bar loop's candle signals per bar (rows 0..10000): tens digit
    // the top signals, units digit the bottom signals of the bar
    std::vector<int> candle_flags = std::vector<int>(common::kDaySeriesRows, 0);
    // ---- the candlestick pattern of the bar the bar loop is at
    // (notes/k_patterns.h): its direction ("U", "D" or other) and name
    std::string kpat_dir;
    std::string kpat_name;

    // ---- the overlay table's (overlay/overlay_table.h): what it hands every
    // overlay's compute (the drawing's bar width, the main pane's width and
    // height in twips), and what the moving averages, the Bollinger overlay
    // and the SAR leave for their paint and for the legend: ma_buf rows 0..7,
    // cells 0..851 (ma_buf[k] line k, cell 850 of row 0 the row of end_bar,
    // cell 850 of row k its colour and 851 1 for an EMA) and ma_mark_pos, the
    // corners of the deduction marks (entries 0..10 of x, y); bol_buf cells
    // 0..1701 (column 0 the middle line, column 1 from cell 851 the
    // half-width); sar_buf pairs 0..1700 of (sell stop, buy stop), pair p at
    // 2 p, not cleared within a drawing
    double bw = 0;
    double pane_width = 0;
    double pane_height = 0;
    MaMarks ma_lines;
    BolMarks bollinger;
    SarMarks sar;

    // ---- what the divergence overlays' compute leaves for their paint
    // (overlay/qty_prc.h, overlay/top_bottom_marks.h), laid out in the pane
    // size above
    QtyPrcPaint qty_prc_paint;
    TopBottomPaint top_bottom_paint;
};

}  // namespace chart
