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
//
// Which marks a bar gets (its set) reads the highs, lows and closes of the
// bar and of the kDivergenceReach bars before it, and val3 of work row 0 (the
// CCI's seed), nothing else: not the view, not a later bar, not another
// bar's set. Where the marks stand is worked from the sets and the pane's
// geometry, so that kept sets (KeptDivergenceSets) serve another view or
// scale of the same bars.

#include <cstdint>
#include <optional>
#include <vector>

#include "chart/strategy_marks/light_frame.h"
#include "chart/strategy_marks/work_series.h"

namespace chart::strategy_marks {

inline constexpr int kDivergenceFirstBar = 24;
// How many bars before it a bar's set reads: the KD run that gives its J
// starts 3 * 12 + 5 rows before the bar's row 150 and reads the 12-bar window
// of its first bar; the CCI (its windows 30 bars back at most) and the swing
// search (16 bars back) read less.
inline constexpr int kDivergenceReach = kKdRow - (3 * 12 + 5) + 12 - 1;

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

// The same as a set: bit t stands for the t-th of the eight tests above
// (kDivergenceTests[t] its glyph and side).
using DivergenceSet = std::uint8_t;
DivergenceSet divergence_set(const DivergenceBar& d);
extern const DivergenceGlyph kDivergenceTests[8];

// The sets of bars first..last ([b - first]) of these columns, first >=
// kDivergenceFirstBar and last < cols.size(); kd12 is a WorkKdSeries of
// them of period 12 and `seed` val3 of work row 0.
void divergence_sets(const ind::BarColumns& cols, const WorkKdSeries& kd12, float seed, int first, int last,
                     DivergenceSet* sets);

// The marks of bars first..last from their sets, in drawing order, added to
// `marks`.
void place_divergence_marks(const ind::ChartBarsView& bars, const DivergenceSet* sets, int first, int last,
                            const LightGeometry& geo, std::vector<TriangleMark>& marks);

// The work rows as the marks of bars up to `last` leave them: the KD of
// period 12, then the CCI of period 9, of bar `last`.
void leave_divergence_rows(SigRows& rows, const ind::BarColumns& cols, const WorkKdSeries& kd12, int last);

// The marks of first_bar..end_bar in drawing order. Uses `rows` as work rows.
std::vector<TriangleMark> divergence_marks(const ind::ChartBarsView& bars, SigRows& rows, int first_bar, int end_bar,
                                           const LightGeometry& geo);

// divergence_marks with the sets of the bars kept from one call to the
// next, with the highs, lows and closes of rows 0..last_bar and the seed
// they were worked from. A call works the sets of the bars it shows that
// it does not hold: those of bars it has not shown, and those that read a
// row that differs from the rows kept (a changed bar changes the sets of
// itself and the kDivergenceReach bars after it; another seed, all). It
// then places the marks and leaves the rows as divergence_marks does, with
// the same marks and rows. A call that fails keeps nothing.
class KeptDivergenceSets {
public:
    std::vector<TriangleMark> operator()(const ind::ChartBarsView& bars, SigRows& rows, int first_bar, int end_bar,
                                         const LightGeometry& geo);
    // How many bars' sets the last call worked.
    int worked() const { return worked_; }

private:
    // Takes the rows 0..last_bar of these columns, and the seed: the sets
    // that read a row that differs, or all when the seed does, are dropped.
    void take_columns(const ind::ChartBarsView& bars, float seed);
    std::vector<TriangleMark> marks(const ind::ChartBarsView& bars, SigRows& rows, int first_bar, int end_bar,
                                    const LightGeometry& geo);

    int size_ = 0;  // rows kept: 0..size_ - 1
    std::vector<float> high_, low_, close_;
    float seed_ = 0;
    std::vector<DivergenceSet> sets_;  // of each kept row's bar
    std::vector<unsigned char> have_;  // whether its set is worked
    std::optional<WorkKdSeries> kd12_;
    int worked_ = 0;
};

}  // namespace chart::strategy_marks
