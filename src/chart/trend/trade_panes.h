#pragma once
// Two panes of the volume family, on the volume pane's band and reference
// lines (qty_pane.h) and its settings file qty.inf (colours c0..c5; the
// average records after them are not read):
//   "成交筆數" (indicator 16): the number of trades of each bar (disp_series
//     column 9), every bar orange;
//   "平均張數" (indicator 17): the average lots per trade, volume / trades
//     cut down to two decimals, 0 for a bar without trades, every bar in c0.
// Both show bars first_bar - 1 .. end_bar (from bar 1) on their first line,
// rows 851 and 852 0 and 853..855 the colours c3..c5 for the legend; a view
// of more than 831 bars draws nothing.

namespace chart {

class f_pan;
struct ChartState;

// Volume over trades cut down to two decimals; 0 when trades is 0 or less.
float lots_per_trade(float volume, float trades);

void draw_trades_pane(f_pan& w, ChartState& s, int p);
void draw_lots_pane(f_pan& w, ChartState& s, int p);

}  // namespace chart
