#pragma once
// The volume-price divergences of the main pane (draw_qty_prc): a bar whose
// high rises above the high of the heaviest-volume bar of its window on less
// volume (a top divergence, "▼" above it) and a bar whose low falls below the
// low of the lightest-volume bar on more volume (a bottom divergence, "▲"
// below it), each in a first and a repeated form. The window of bar j is the
// N bars before it (j - N + 1 .. j - 1, never j itself).
//
// Every run records its divergences, in bar order, in the drawing's marks
// (chart/frame_marks.h): qp_down_bars / qp_up_bars (entries 1..200, counts
// restarted each run), and adds to the per-bar codes the average-price
// divergence reads later in the same drawing:
//   top, repeated     bar_div_code + 20, bar_mark_code + 10, "▼" colour 1
//   top, first        bar_div_code + 10, bar_mark_code + 10, "▼" colour 0
//   bottom, first     bar_div_code + 1,  bar_mark_code + 1,  "▲" colour 2
//   bottom, repeated  bar_div_code + 2,  bar_mark_code + 1,  "▲" colour 3
// A bar closing at its high at least 6 % up takes no top divergence, one
// closing at its low at least 6 % down no bottom divergence. The marks, and
// the magenta circle that rings a marked bar stretched away from its 20-bar
// mean close, are drawn only while qty_prc_on is -1 and the traffic light is
// off; otherwise the run only records.
//
// qty_prc.inf: the window length N, then colours 0..3. When it is missing it
// is written with "15", "16776960", "16711808", "65535", "16711935" and those
// are used; a failed write ends the run with nothing drawn.
//
// Failures: a 201st divergence on one side, or a code leaving the 16-bit
// range, ends the run at that bar. A circle whose look-back reaches before
// row 0 is not drawn.
//
// compute_qty_prc finds and records (the lists, the codes and what is to be
// drawn, in marks.qty_prc_paint); paint_qty_prc draws what it recorded. On a
// failure the overlay table still paints what compute recorded up to there.

#include <array>
#include <optional>
#include <vector>

#include "chart/kept_check.h"
#include "chart/overlay/overlay_frame.h"
#include "ui/types.h"

namespace chart {

struct ChartDocument;
struct ChartSettings;
struct ChartView;
struct FrameMarks;

struct QtyPrcSettings {
    int window = 15;
    std::array<ui::Color, 4> colours{};
};
// Reads qty_prc.inf, writing the defaults first when it is missing.
QtyPrcSettings read_qty_prc_settings();

// The divergences of one bar: top 2 (repeated), 1 (first) or 0; bottom -2,
// -1 or 0. Only bars with one are listed, limit-like closes already left out.
struct QtyPrcBar {
    int bar = 0;
    int top = 0;
    int bottom = 0;
    bool operator==(const QtyPrcBar&) const = default;
};
std::vector<QtyPrcBar> find_qty_prc(const OverlayBars& b, int start, int last, int window);

// What find_qty_prc found bar by bar at the drawings before, kept with what
// it read (QtyPrcKey): the window and the volumes, highs, lows and closes of
// rows 0..last_bar, bit for bit; any change drops every bar. A bar reads
// besides these only what the bars before it in the run left: the prices
// and bars of the window's records (a window without volume keeps those of
// the bar before), so a bar's finding is taken again when the run reaches it
// with the records it was worked from, and a scrolled or zoomed view works
// only its bars not worked before. Held by the window's work values.
struct QtyPrcKey {
    int window = 0;
    KeptBits<std::vector<float>> columns;  // volumes, highs, lows, closes of rows 0..last_bar
    bool operator==(const QtyPrcKey&) const = default;
};
// The records a run carries from bar to bar: the prices, then the bars, of
// the peak, the trough, the second peak and the second trough.
using QtyPrcCarry = KeptBits<std::array<float, 8>>;
struct KeptQtyPrc {
    struct Bar {
        bool kept = false;
        QtyPrcCarry before, after;
        QtyPrcBar found;  // bar 0: none
    };
    bool kept = false;
    QtyPrcKey key;
    std::vector<Bar> bars;  // by bar
};
// find_qty_prc with the findings kept in `kept`.
std::vector<QtyPrcBar> kept_find_qty_prc(KeptQtyPrc& kept, const OverlayBars& b, int start, int last, int window);

// Whether bar j, marked with "▲" (up) or "▼", gets the confirmation circle.
// Throws std::out_of_range when its look-back reaches before row 0.
bool qty_prc_circle(const OverlayBars& b, int j, bool up);

// What one run draws, bar by bar in twips of P_main_m: the bar's "▼" and
// "▲" (the text colour is white after each), and the magenta circle with
// the white points that lead to it (the second one only away from the
// pane's edge).
struct QtyPrcMark {
    std::optional<OverlayGlyph> top;
    std::optional<OverlayGlyph> bottom;
    struct Ring {
        double x = 0;
        double y = 0;
        std::optional<double> y2;
        double centre_x = 0;
        double centre_y = 0;
    };
    std::optional<Ring> ring;
};
struct QtyPrcPaint {
    std::vector<QtyPrcMark> marks;
};

// Reads qty_prc.inf and the bars, fills the lists and codes of `marks` and
// records its drawing in marks.qty_prc_paint (laid out in the pane of
// marks.pane_width x marks.pane_height twips with the view's scale).
void compute_qty_prc(const ChartDocument& doc, const ChartSettings& cfg, const ChartView& view, FrameMarks& marks);
// The same with the findings of the drawings before (kept_find_qty_prc).
void compute_kept_qty_prc(KeptQtyPrc& kept, const ChartSettings& cfg, const ChartView& view, FrameMarks& marks);
void paint_qty_prc(ui::Canvas& pane, const ChartView& view, const FrameMarks& marks);

}  // namespace chart
