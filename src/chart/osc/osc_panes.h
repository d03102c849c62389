#pragma once
// The oscillator pane engines: KD (indicators 3, 18, 19), W%R (7), RSI (4),
// weighted RSI (5), MACD (6, 20, 21), BIAS (8), MTM (9, 22, 23), OBV (10),
// PSY (11), DMI (12, 24, 25), VK/VD (13, 26, 27), CCI (14), MFI (28, 29, 30),
// MAO (31, 32, 33) and the turning points (34). Each reads its settings file at
// every drawing, computes its series through src/indicators from a warm-up
// bar before first_bar, then paints into the frame of sub_pane_frame.h.
//
// Settings (data_dir):
//   kd.inf, kd2.inf, kd3.inf: n, K weight, D weight, then the colours of the
//     K line, D line, RSV legend, K legend, D legend, J line;
//   wr.inf, rsi.inf, wrsi.inf, bias.inf, psy.inf, cci.inf: three records (shown "1"/"0", period, line colour,
//     second colour), read by the dispatcher, which hands each shown record
//     to the engine;
//   macd.inf, macd2.inf, macd3.inf: signal, fast and slow period, then the
//     colours of DIF, MACD, the histogram at 0 or above and below 0, and four
//     legend colours;
//   mtm.inf, mtm2.inf, mtm3.inf: the distance n, the MTM line and read-out
//     colours, the MA count m, the MA line and read-out colours;
//   obv.inf: the colours of the curve and of its read-out;
//   dmi.inf, dmi2.inf, dmi3.inf: period, then the +DI line and read-out
//     colours, the -DI pair and the ADX pair;
//   vk.inf, vk2.inf, vk3.inf: period, then the VK line and read-out colours,
//     the VD pair and the J pair;
//   mfi1.inf, mfi2.inf, mfi3.inf (MFI 28, 29, 30): the kind (1 the money
//     flow index on the fixed band, any other the money flow ratio on a
//     scale of its values), the period, the line and read-out colours;
//   maba21.inf, maba22.inf, maba23.inf (MAO 31, 32, 33): six periods, the
//     short and long average of each of the three lines; a file of four
//     takes 20 and 30 for the third line.
// A line of a record takes that record's own colour.

#include <string>

#include "chart/osc/engine_kinds.h"
#include "chart/osc/tec_pane.h"

namespace chart {

class f_pan;
struct ChartSettings;
struct ChartView;
struct ChartWork;

// Catalogue numbers.
namespace tec {
using namespace engine_kind;  // the single engines' catalogue numbers
inline constexpr int qty = 1;
inline constexpr int chip = 2;
inline constexpr int dmi2 = 24;
inline constexpr int dmi3 = 25;
inline constexpr int mtm2 = 22;
inline constexpr int mtm3 = 23;
inline constexpr int vk2 = 26;
inline constexpr int vk3 = 27;
inline constexpr int kd2 = 18;
inline constexpr int kd3 = 19;
inline constexpr int macd2 = 20;
inline constexpr int macd3 = 21;
inline constexpr int mfi = 28;
inline constexpr int mfi2 = 29;
inline constexpr int mfi3 = 30;
inline constexpr int mao = 31;
inline constexpr int mao2 = 32;
inline constexpr int mao3 = 33;
inline constexpr int turn = 34;
inline constexpr int ao = 35;
}  // namespace tec

// The engines; p is the sub-pane (1..4), tec the catalogue number that picks
// the settings file. Each reads the desk of `settings` and the bars of
// `view`, sets the pane's scale in `view` and leaves its lines in tec_buf of
// `work`. Throw for a settings file that is missing, short or
// holds a value that is not a number (nothing is drawn then).
void draw_kd_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int tec_no);
void draw_macd_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int tec_no);
void draw_rsi_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int q,
                   const TecRecord& record);
void draw_wr_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int q,
                  const TecRecord& record);
void draw_wrsi_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int q,
                    const TecRecord& record);
void draw_bias_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int q,
                    const TecRecord& record);
void draw_psy_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int q,
                   const TecRecord& record);
void draw_obv_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p);
void draw_mtm_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int tec_no);
void draw_dmi_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int tec_no);
void draw_vk_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int tec_no);
void draw_cci_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int q,
                   const TecRecord& record);
void draw_mfi_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int tec_no);
void draw_mao_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p, int tec_no);
// The turning-point pane (turn_pane.cpp): no settings file.
void draw_turn_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p);

// The DMI pane's reference level for its widened range top..bottom: half the
// span brought to tens (halves to even), measured from zero.
int dmi_ref_level(double top, double bottom);

// Registers the engines above, the volume-family, in/out-flow, chip and AO
// panes (trend/) with
// the dispatcher under their catalogue numbers. Runs once.
void register_sub_pane_engines();

}  // namespace chart
