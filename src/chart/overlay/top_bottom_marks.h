#pragma once
// The strategy 7 overlay of the main pane (draw_top_bottom_marks): yellow top
// ("▼", over the high) and bottom ("▲", under the low) marks, hollow ("▽",
// "△") on the newest bar whose next bar is not known yet, some with a circle
// on weekly charts.
//
// Three passes over the bars start = max(first_bar - 3, 1) .. end_bar:
//   1. tops: a new high on less volume than the last white bar, or an upper
//      shadow on a volume surge near the seven-bar high; then a falling next
//      bar, volume, the average's slope and the J line of the 9-bar KD;
//   2. bottoms: the mirror (a lower black bar on thin volume, or a lower
//      shadow on a volume surge near the seven-bar low);
//   3. patterns: divergences between the price and a 9-bar CCI, the CCI at
//      the edge of its 66-bar range, breakouts from a sloping 20-bar
//      average, KD reversal candles and gaps leave a pending mark that the
//      next bars confirm or cancel, and the KD hooks (J turning after four
//      steps of 65 or more) mark directly.
//
// A view of more than 850 bars draws nothing. Rows after last_bar hold no
// bar: a test that needs the bar after the signal bar fails there. A bar
// whose ratios would divide by zero is skipped; a read before bar 0 (a view
// starting before bar 31, or before bar 83 for pass 3) ends the overlay
// there (std::out_of_range), keeping what it drew.
//
// compute_top_bottom_marks runs the passes and records the marks in
// marks.top_bottom_paint; paint_top_bottom_marks draws them. On a failure
// the overlay table still paints what compute recorded up to there.

#include <array>
#include <optional>
#include <vector>

#include "chart/overlay/kept_marks.h"
#include "chart/overlay/overlay_frame.h"

namespace chart {

struct ChartDocument;
struct ChartSettings;
struct ChartView;
struct FrameMarks;

// The 9-bar CCI of the typical prices of bars from - 80 .. end_bar,
// computed in place (single precision): a window whose nine prices are
// equal repeats the previous value (0 for the first).
struct TopBottomCci {
    int from = 0;  // the first worked bar; the list starts 80 bars before it
    int end_bar = 0;
    std::vector<float> places;  // place 0 holds 0

    float at(int bar) const;  // the CCI of bar `bar`, from - 65 <= bar <= end_bar
};
TopBottomCci top_bottom_cci(const OverlayBars& b, int from, int end_bar);

// Runs the passes over the view and records the marks in
// marks.top_bottom_paint (laid out in the pane of marks.pane_width x
// marks.pane_height twips with the view's scale); works marks.sig_rows.
void compute_top_bottom_marks(const ChartDocument& doc, const ChartSettings& cfg, const ChartView& view,
                              FrameMarks& marks);

// compute_top_bottom_marks with the marks kept from the drawing before
// (overlay/kept_marks.h).
void compute_kept_top_bottom_marks(KeptTopBottomMarks& kept, const ChartView& view, FrameMarks& marks);
void paint_top_bottom_marks(ui::Canvas& pane, const ChartView& view, const FrameMarks& marks);

}  // namespace chart
