#pragma once
// Support and resistance line detection over the 100 bars of the support and
// resistance chart. It works in the chart's drawing coordinates (twips, x to
// the right, y downwards, a smaller y a higher price): pivots are points of
// the chart, lines are lines of the chart, and its tolerances are fractions
// of the y coordinate, not of a price. Every compared gap, limit and ratio is
// a single-precision value.
//
//   - Pivots: slots 4 to 97 whose high (low) is not below (above) that of any
//     of the three slots on either side; equal values never prevent a pivot.
//     A list holds the oldest bar as entry 0, the pivots in slot order, and
//     the newest bar as its last entry.
//   - Thinning drops one of two neighbouring pivots at most two bar pitches
//     (+2) apart unless the price turns between them.
//   - Three-pivot lines: two anchors more than two pitches apart and a later
//     pivot within 1.5 % of the line; long lines: two anchors more than 22
//     pitches apart (and not both far back and near the end). A line holds
//     when no later pivot (for long lines also the one before the first
//     anchor) lies beyond it by more than 1 %, and counts only when its price
//     at the newest bar lies strictly between 86 % and 114 % of the newest
//     close.
//   - Each accepted line is drawn from its first anchor to the newest bar's
//     centre; its price there, cut to two decimals, is listed by kind and by
//     term (the first anchor among the newest 30 bars: short; 31 to 60 bars
//     back: medium; older: long). A line confirmed by several pivots is
//     accepted once for each of them.
//
// A short history (fewer than 100 bars) is searched over the slots that hold
// bars only. Lists grow as needed: a flat stretch, where every slot is a
// pivot, or many accepted lines are no fault.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "screens/support/sr_series.h"

namespace screens::support {

// Where the chart puts bars and prices. W and H are the chart area's size.
struct ChartGeometry {
    double W = 0, H = 0;
    float bar_pitch = 0;   // w = (W - 150) / 100, at most 400
    float body_w = 0;      // b = 0.7 w
    float hi = 0, lo = 0;  // the series' highest high and lowest low
    float range = 0;       // R = hi - lo
    float base = 0;        // lo - 0.075 R
    float k = 0;           // H / (1.15 R): twips per price unit
    int x_end = 0;         // x_E: centre of the newest bar

    // Left edge of slot i: (i - 1) w + 50, halves to even.
    int X(int slot) const;
    float y(double price) const;
    // The price a y stands for.
    float price(double y) const;
};

// The geometry for a chart of W x H and a series range; nothing when the
// range is empty (highest high not above lowest low).
std::optional<ChartGeometry> chart_geometry(double W, double H, float hi, float lo);

struct Pivot {
    float x = 0, y = 0;
};
using PivotList = std::vector<Pivot>;

enum class LineKind { resistance, support };
enum class Term { short_term = 0, medium_term = 1, long_term = 2 };

struct PivotLists {
    PivotList hi_pivots, lo_pivots;
};

// The pivot search over `shown_bars` slots first_slot..100 (first_slot 1 for
// a full series).
PivotLists find_pivots(const SrBars& shown_bars, int first_slot, const ChartGeometry& g);
// Thins one list in place.
void thin_pivots(PivotList& list, LineKind kind, float bar_pitch);

// The line tests: the line starts at entry k with slope s (y falls by s per
// twip to the right). They fail at the first tested entry beyond the line by
// more than 1 % of the line's y; the newest entry (n) is never tested.
// chk_res_line / chk_sup_line test entries k + 1 .. n - 1, the _ext forms
// k - 1 .. n - 1.
bool chk_res_line(const PivotList& hi_pivots, int k, int n, float s);
bool chk_sup_line(const PivotList& lo_pivots, int k, int n, float s);
bool chk_res_line_ext(const PivotList& hi_pivots, int k, int n, float s);
bool chk_sup_line_ext(const PivotList& lo_pivots, int k, int n, float s);

// Term of a line by its first anchor's bar number m: above 70 short, 41 to 70
// medium, 40 and below long.
Term line_term(int m);

struct SrLine {
    LineKind kind = LineKind::resistance;
    Term term = Term::short_term;
    Pivot from;          // the first anchor
    float y_end = 0;     // y at x_E
    float price = 0;     // price at the newest bar, cut to two decimals
    int anchor_bar = 0;  // m
};

struct SrDetection {
    PivotLists pivots;          // after thinning
    std::vector<SrLine> lines;  // in the order they were accepted
    // Prices by kind and term, repeats included: [kind][term].
    std::array<std::array<std::vector<float>, 3>, 2> prices;
};

// The line search over thinned pivot lists: three-pivot lines for resistance,
// then for support, then long lines for resistance, then for support; the band
// is set by the newest close.
SrDetection detect_lines(PivotLists thinned, const ChartGeometry& g, float newest_close);

// The whole detection over a series (slots first_slot..100 hold bars):
// pivots, thinning, lines.
SrDetection find_sr_lines(const SrBars& shown_bars, int first_slot, const ChartGeometry& g);

// A result caption: "" for no price; otherwise a blank and the prices
// ascending without repeats (a price of 0 is dropped too), separated by
// ideographic spaces, each in the short form of a single value
// (" 50.1　52.3").
std::string sr_caption(std::vector<float> prices);

}  // namespace screens::support
