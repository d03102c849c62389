#pragma once
// The oscillator pane engines of the main road: KD (indicators 3, 18, 19),
// W%R (7), RSI (4) and MACD (6, 20, 21). Each reads its settings file at
// every drawing, computes its series through src/indicators from a warm-up
// bar before first_bar, then paints into the frame of sub_pane_frame.h.
//
// Settings (data_dir):
//   kd.inf, kd2.inf, kd3.inf: n, K weight, D weight, then the colours of the
//     K line, D line, RSV legend, K legend, D legend, J line;
//   wr.inf, rsi.inf: three records (shown "1"/"0", period, line colour,
//     second colour), read by the dispatcher, which hands each shown record
//     to the engine;
//   macd.inf, macd2.inf, macd3.inf: signal, fast and slow period, then the
//     colours of DIF, MACD, the histogram at 0 or above and below 0, and four
//     legend colours.
// A line of a record takes that record's own colour.

#include <string>

#include "chart/osc/tec_pane.h"

namespace chart {

class f_pan;

// Catalogue numbers.
namespace tec {
inline constexpr int qty = 1;
inline constexpr int kd = 3;
inline constexpr int rsi = 4;
inline constexpr int macd = 6;
inline constexpr int wr = 7;
inline constexpr int kd2 = 18;
inline constexpr int kd3 = 19;
inline constexpr int macd2 = 20;
inline constexpr int macd3 = 21;
}  // namespace tec

// The engines; p is the sub-pane (1..4), tec the catalogue number that picks
// the settings file. Throw for a settings file that is missing, short or
// holds a value that is not a number (nothing is drawn then).
void draw_kd_pane(f_pan& w, int p, int tec_no);
void draw_macd_pane(f_pan& w, int p, int tec_no);
void draw_rsi_pane(f_pan& w, int p, int q, const TecRecord& record);
void draw_wr_pane(f_pan& w, int p, int q, const TecRecord& record);

// Registers the engines above and the volume pane (trend/qty_pane.h) with
// the dispatcher under their catalogue numbers. Runs once.
void register_sub_pane_engines();

}  // namespace chart
