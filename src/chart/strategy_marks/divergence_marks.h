#pragma once
// The indicator-divergence marks of the main pane (bali_on, any period): for
// every visible bar the stochastic J (period 12) and the CCI (period 9) are
// compared with the price, and up to eight one-character white marks are
// printed above or below the bar:
//   "╤" above   CCI1 >= 190, CCI0 < CCI1, C < C1   (then the same with
//               J1 >= 100, J0 < J1)
//   "╧" below   CCI1 <= -190, CCI0 > CCI1, C > C1  (then J1 <= 0, J0 > J1)
//   "▼" above   a swing high 4..12 bars back (its high at least that of the
//               four bars on either side) that H passes, H > C, and J0 or
//               CCI0 below the swing bar's
//   "▲" below   the mirror on a swing low
//   "↓" above   H > H1, J1 >= 85, H > C, and CCI0 < CCI1 or J0 < J1
//   "↑" below   L < L1, J1 <= 15, L < C, and CCI0 > CCI1 or J0 > J1
// (0 the bar, 1 the bar before). A mark above stands at y(H) - 200, below at
// y(L) + 50; x is the bar's place edge less 20 twips.
//
// Bars before 24 (the J of a bar needs its 12-bar windows back to the swing
// search's farthest bar) get no marks, and a swing bar's CCI that cannot be
// computed (bar < 18) leaves only the J half of "▼"/"▲".

#include <optional>
#include <vector>

#include "chart/strategy_marks/light_frame.h"
#include "chart/strategy_marks/work_series.h"

namespace chart::strategy_marks {

inline constexpr int kDivergenceFirstBar = 24;

// A swing bar's price (high or low), its J and, when it can be computed, its CCI.
struct SwingRef {
    float price = 0;
    float j = 0;
    std::optional<float> cci;
};

// What the eight tests of one bar read: J and CCI of the bar (0) and of the
// bar before (1), its prices and the swings found.
struct DivergenceBar {
    float J0 = 0, J1 = 0, CCI0 = 0, CCI1 = 0;
    float H = 0, L = 0, C = 0, H1 = 0, L1 = 0, C1 = 0;
    std::optional<SwingRef> swing_high, swing_low;
};

struct DivergenceGlyph {
    const char* glyph;
    bool above;
};

// The marks the tests print for one bar, in test order.
std::vector<DivergenceGlyph> divergence_glyphs(const DivergenceBar& d);

// The marks of first_bar..end_bar in drawing order. Uses `rows` as work rows.
std::vector<TriangleMark> divergence_marks(const ind::ChartBarsView& bars, SigRows& rows, int first_bar, int end_bar,
                                           const LightGeometry& geo);

}  // namespace chart::strategy_marks
