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
// whose ratios would divide by zero is skipped, and so is one whose rules
// read before bar 0 (a view starting before bar 31, or before bar 83 for
// pass 3, whose CCI list then starts at row 0 and whose bars need the CCI of
// the 65 bars before them): the passes go on with the next bar.
//
// compute_top_bottom_marks runs the passes and records the marks in
// marks.top_bottom_paint; paint_top_bottom_marks draws them. On a failure
// the overlay table still paints what compute recorded up to there.

#include <array>
#include <optional>
#include <vector>

#include "chart/kept_check.h"
#include "chart/overlay/overlay_frame.h"
#include "chart/overlay/top_bottom_paint.h"

namespace chart {

class CciBarFacts;
struct ChartDocument;
struct ChartSettings;
struct ChartView;
struct FrameMarks;

// The 9-bar CCI of the typical prices of bars max(from - 80, 0) .. end_bar,
// computed in place (single precision): a window whose nine prices are
// equal repeats the previous value (0 for the first).
struct TopBottomCci {
    int from = 0;  // the first worked bar; the list starts 80 bars before it (at row 0 at the earliest)
    int end_bar = 0;
    std::vector<float> places;  // place 0 holds 0

    // The CCI of bar `bar`, from - 65 <= bar <= end_bar; ind::RowBeforeSeries
    // for a bar before the list's first window (a list cut at row 0).
    float at(int bar) const;
};
TopBottomCci top_bottom_cci(const OverlayBars& b, int from, int end_bar);

// Runs the passes over the view and records the marks in
// marks.top_bottom_paint (laid out in the pane of marks.pane_width x
// marks.pane_height twips with the view's scale); works marks.sig_rows.
void compute_top_bottom_marks(const ChartDocument& doc, const ChartSettings& cfg, const ChartView& view,
                              FrameMarks& marks);

// A mark a bar of a pass decided on, apart from where the frame puts it: on
// the bar's high (above) or low, its glyph, and for the pattern pass's marks
// (`rounded`) the price's y rounded to whole twips and maybe the weekly
// circle.
struct TopBottomDecision {
    int bar = 0;
    bool above = false;
    bool rounded = false;
    bool circle = false;
    const char* glyph = "";
};

// What one bar of one pass decided: its marks in drawing order, and whether
// it worked the KD of the bar after it (work rows 100..150) or the
// oscillator test (rows 200..250).
struct TopBottomBarWork {
    std::vector<TopBottomDecision> marks;
    bool kd = false;
    bool osc = false;
};

// What compute_top_bottom_marks decided at the last drawing, bar by bar,
// kept with what the decisions read.
//
// A bar's decisions read the columns' rows before it and up to two after
// it, the 9-bar CCI of the bars up to 65 before it, whether it is end_bar
// or the bar before it, last_bar and the period; never the frame's scale,
// size or first bar, nor the work rows as they stood before the run (each
// bar reads only rows it wrote itself, but for the oscillator test of a
// weekly chart's newest bar, which reads those an earlier test left). The
// CCI depends on the view's first bar only through a run of windows with
// no deviation, which repeat the value before them.
//
// So a drawing of the same period takes the kept decisions of every bar it
// shares with the kept run whose rows up to two past it, CCI values and
// end_bar tests are the same, works the others (the newest bars after a
// quote, the bars a scroll brings in), and lays all the marks out in its
// own frame. The work rows come out as the run leaves them: as they were,
// with the rows of the run's last KD and last oscillator test worked again
// (and those of the KDs of the newest bar after it, which work rows
// 100..139 from what they held). A run that fails keeps nothing (and a
// drawing that would fail works afresh, failing as before), and so does one
// whose view starts too close to bar 0 or, on a weekly chart, shows the
// newest bar.
//
// The key (top_bottom_key) holds what the decisions read: `whole` what,
// changed, has every bar worked afresh; the view's bars and columns, which
// the take-up compares bar by bar.
struct TopBottomKey {
    struct Whole {
        int period_mode = 0;
        bool operator==(const Whole&) const = default;
    };
    Whole whole;
    int start = 0, end_bar = 0, last_bar = 0;
    int rows = 0;                          // rows of each column
    KeptBits<std::vector<float>> columns;  // open, high, low, close, change, volume
    bool operator==(const TopBottomKey&) const = default;
};
TopBottomKey top_bottom_key(const ChartView& view, const OverlayFrame& f, const OverlayColumns& cols);

struct KeptTopBottom {
    bool kept = false;
    TopBottomKey key;
    TopBottomCci cci;
    std::array<std::vector<TopBottomBarWork>, 3> passes;  // [bar - key.start], bars start..last_worked
};

// compute_top_bottom_marks with the decisions kept from the drawing before;
// the KD tails the average-price passes' facts keep for the view's bars
// read from them.
void compute_kept_top_bottom_marks(KeptTopBottom& kept, const ChartView& view, FrameMarks& marks,
                                   const CciBarFacts* kd_facts = nullptr);
void paint_top_bottom_marks(ui::Canvas& pane, const ChartView& view, const FrameMarks& marks);

}  // namespace chart
