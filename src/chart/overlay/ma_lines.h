#pragma once
// The moving averages of the main pane (draw_ma_lines): up to seven simple or
// exponential averages of the close from ma.inf, and, while the deduction
// marks are asked for, one "◇" per average under the low of the oldest bar
// that the average of the last visible bar still holds.
//
// ma.inf, one quoted item per line: item 1 "y" (exactly) shows the marks
// (ma_deduct_on -1, any other text 0); then per slot 1..7 "1" for on (any
// other text off), its period and its colour (read only for a slot that is
// on); then seven exponential switches, one per slot (a non-zero number;
// missing trailing switches count as 0). A slot whose period is 0 or less is
// dropped; the slots on make the active lines 1..count in slot order.
//
// ma_buf (in the drawing's marks, FrameMarks::ma_lines): row 0 cell 0 the count of active lines, cell 850 the number of
// points; row k (line k) cell 0 its period, cells 1..n its values (0: no
// value), cell 850 its colour, cell 851 1 for an exponential line.
// ma_mark_pos entry k: the corner of line k's mark.
//
// The marks flag goes to the program-wide ma_deduct_on after the run
// (hand_back_ma_lines), which the cursor's marks read.
//
// Failures: a missing file, or one ending before item 1, ends the run before
// the marks flag is read; one ending inside the 22 slot items, a period above
// 32767 or a colour out of range ends it with nothing drawn. An average whose
// mark's bar lies before bar 1 (end_bar within its first period - 1 bars) or
// whose mark's y leaves the 16-bit range has no mark; its ma_mark_pos entry
// is 0 and the other marks are drawn.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "chart/overlay/overlay_frame.h"
#include "ui/types.h"

namespace chart {

class f_pan;

struct MaLine {
    int slot = 0;  // 1..7
    int period = 0;
    ui::Color colour = 0;
    bool exponential = false;
    bool operator==(const MaLine&) const = default;
};

struct MaSettings {
    int shown = 0;  // -1: the deduction marks
    std::vector<MaLine> lines;
    bool operator==(const MaSettings&) const = default;
};

// Reads ma.inf from the data folder; `shown` receives the marks flag (-1 or
// 0) as soon as item 1 is read. Throws as said above.
MaSettings read_ma_settings(std::optional<int>& shown);

// The segments of a drawing's lines, made once and shared by the copies of
// its marks (the drawing's own and those kept for the next drawing).
class MaSegments {
public:
    MaSegments() = default;
    explicit MaSegments(CurveSegments segments)
        : segments_(std::make_shared<const CurveSegments>(std::move(segments))) {}
    const CurveSegments& get() const {
        static const CurveSegments none;
        return segments_ ? *segments_ : none;
    }
    bool operator==(const MaSegments& o) const { return get() == o.get(); }

private:
    std::shared_ptr<const CurveSegments> segments_;
};

// What the moving averages leave in the drawing's marks.
struct MaMarks {
    // The lines' values and the marks' corners, read by the legend
    // (render/main_legend.h) and the cursor's marks (tools/cursor_marks.h).
    std::array<std::array<float, 852>, 8> ma_buf{};
    std::array<std::array<std::int32_t, 2>, 11> ma_mark_pos{};
    // The marks flag of ma.inf, when the last run read it.
    std::optional<int> deduct_on;

    // What paint draws, in order: the segments of every line (when
    // lines_drawn), then per mark its colour and bold font and the "◇" at its
    // corner (none: the run ended at that mark), then, when marks_done, the
    // pane's text colour 0 and plain font again.
    struct Mark {
        ui::Color colour = 0;
        std::optional<std::array<std::int32_t, 2>> at;
        bool operator==(const Mark&) const = default;
    };
    bool lines_drawn = false;
    MaSegments segments;
    std::vector<Mark> marks;
    bool marks_done = false;
    bool operator==(const MaMarks&) const = default;
};

// Values of one line at bars start..end (point 1 = bar start): the sum of
// the closes of bars max(start - p + 1, 1)..start divided by p at point 1
// (also for an exponential line and with fewer than p bars), 0 while the bar
// has fewer than p bars before it, then the simple mean of p closes or the
// chart's exponential average (calc_ema_close, 0 up to bar p + 20). Bars
// past last_bar have no value (0).
// With `ema`, the exponential values are taken from (and kept in) it.
class EmaCloseSeries;
std::vector<float> ma_line_values(const OverlayBars& b, int start, int end, const MaLine& line,
                                  EmaCloseSeries* ema = nullptr);

// calc_ema_close(b.view, j, p) of bars first..last into out[j - first],
// the same floats bit for bit: on wide lanes four bars side by side, each
// taking the rule's steps (the seed's typical prices worked once a row),
// eight such groups at a time where the bars allow.
void ema_close_values(const OverlayBars& b, int first, int last, int p, float* out);

// compute_ma_lines, paint_ma_lines and hand_back_ma_lines are declared with
// the other overlays in render/overlay_hooks.h.

}  // namespace chart
