#pragma once
// The chart's tool switches: the cross-hair (C_cross), line drawing
// (C_line), the release of the lock points (C_unlock), the clearing of the
// drawn lines and Fibonacci day marks (C_cls), the golden-section (C_gold)
// and Fibonacci (C_fib) tools and the three date-range tools: 分價分量
// (C_pq), 歷史比對 (C_hist) and 多空力道 (C_trade, sharing hist_on with
// C_hist, trade_sel -1). The handlers are members of f_pan; a switch sets
// flags, lamps and the hint lines L_tip(0..2) and draws nothing itself,
// except C_cls (redraws the chart), C_unlock (repaints the sub-panes) and
// the range tools (repaint the right panel when 分價分量 changes).
//
// Rules between the tools:
//   - while line_on is -1 the golden-section, Fibonacci and range buttons do
//     nothing;
//   - 分價分量 and the history / power range exclude each other;
//   - switching line drawing, golden section, Fibonacci or a range tool on
//     also switches the cross-hair on; switching the cross-hair off also ends
//     line drawing and parks the cross-hair;
//   - 歷史比對 and 多空力道 work on the weighted index "000" only.
// A lamp whose picture file is missing keeps its picture; the flags switch
// all the same.

#include <string>

namespace chart {

class f_pan;

// The three hint lines L_tip(0), L_tip(1), L_tip(2).
void set_tips(f_pan& w, const std::string& t0, const std::string& t1 = {}, const std::string& t2 = {});

// Removes the XOR range box of the main pane, forgets it (range_mark_x =
// -80, -100) and makes the cross-hair's price label L_cross(0) opaque.
void range_marks_off(f_pan& w);

// Places the tool switches and view buttons in two columns from (left, top),
// rows 260 twips apart.
void place_tool_buttons(f_pan& w, double left, double top);

}  // namespace chart
