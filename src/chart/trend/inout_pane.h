#pragma once
// The in/out-flow pane "進出貨" (indicator 15) and the in/out-flow values the
// main-chart drawer draws its marks from. Both take the rows of the stock's
// day table that its load read (trend/stock_rows.h: stk_date, stk_c,
// stk_diff, stk_qty, in_qty, out_qty) and compute each day's flow with
// ind::day_flow.
//
// The pane works in the day period, for four-digit codes and the group codes
// (the market and sector indices, whose running total adds 100 times each
// flow). Over the window of inout_days trading days ending at end_bar it
// draws each day's flow as a bar on its own band (1.5 times the flows' range,
// an outlier more than twice the runner-up halving that side) in diff.inf
// colour 2 (0 or more) or 4 (below 0), and the running total, shifted so its
// lowest point is 0, as a line in colour 0. tec_buf: line base the running
// total, line base + 1 the flows, row 850 the window length, 851 colour 3,
// 860 the legend kind 15.

#include <span>
#include <string_view>
#include <vector>

namespace chart {

class f_pan;
struct ChartState;

// One day row as the flows read it.
struct InoutDay {
    float close = 0;   // stk_c
    float change = 0;  // stk_diff
    float qty = 0;     // stk_qty
    float in_qty = 0;
    float out_qty = 0;
};

// The market index and the sector indices 011..029 (without 024).
bool is_inout_group_code(std::string_view code);

// The window of the pane over `days` (oldest first, at most n are read;
// reading stops at a day without a previous close, which is counted with
// flow 0).
struct InoutWindow {
    int n = 0;                 // window length
    int z = 0;                 // rows read
    std::vector<float> total;  // rows 1..n of the running total, levelled to a lowest 0
    std::vector<float> flow;   // rows 1..z: each day's flow
    double max_total = 0, min_total = 0;
    double max_flow = 0, min_flow = 0;  // after the outlier halving
};
InoutWindow inout_window(std::span<const InoutDay> days, int n, bool group);

void draw_inout_pane(f_pan& w, ChartState& s, int p);

}  // namespace chart
