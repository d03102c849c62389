#pragma once
// The Bollinger channel and the consolidation boxes of the main pane
// (draw_bol), each under its own display mode: bol_mode_a the channel,
// bol_mode_b the boxes (F11 steps them).
//
// bol.inf, seven quoted items: the period, then colours 0..5 (0 upper band,
// 1 lower band, 2 middle line and young boxes, 3..5 the legend's lines).
//
// Channel: at each point the mean M of the closes of the period's bars (the
// divisor stays the period near the start of the series) and W = 2 standard
// deviations; lines M, M + W and M - W. bol_buf (in the drawing's marks,
// FrameMarks::bollinger), rewritten by every run with the channel on: cells 1..n M, cell 851 + k W of point k, 847 the
// period, 848 colour 3, 849 colour 5, 1699 colour 4, 1701 0, 850 n. A run needing more than 846 points draws no
// channel.
//
// Boxes: from the anchor bar end_bar down to the first worked bar, a window
// grows backwards from the anchor while its bars overlap the anchor's range
// (two outside bars in a row end it); six or more bars inside and a narrow
// spread (H2 - L2 <= L2 * 0.01 * (m + 1), H1 - L1 <= L1 * 0.12) make a box
// from the third highest high H3 to the third lowest low L3, up to the bar
// before the first bar that trades wholly outside it. A young box (span
// under 15, or under 20 with a range of 8 % or more) is outlined in colour
// 2. A mature box is white when its exit bar closes at or above H3, cyan at
// or below L3 (yellow when no bar has left it yet, the bar after the view
// reading 0), and not drawn when the exit closes inside; while no strategy
// preset 1..4 is on, its exit gets "↑" or "↓" and a stepped stop line that
// follows the price from the exit bar. A window longer than 50 bars or with
// more than 30 outside bars, or one or a volume mean reaching before row 0,
// ends the box pass there.

#include <array>
#include <optional>
#include <vector>

#include "chart/overlay/overlay_frame.h"
#include "ui/types.h"

namespace chart {

struct BolSettings {
    int period = 0;
    std::array<ui::Color, 6> colours{};
    bool operator==(const BolSettings&) const = default;
};
// Throws for a missing or short bol.inf or a value that is no number.
BolSettings read_bol_settings();

enum class BoxExit { young, up, down, inside };

// A consolidation box as found from its anchor bar.
struct BolBox {
    int anchor = 0;    // B, the newest bar of the window
    int window = 0;    // n, its bar count
    int exit_bar = 0;  // i: the first bar outside, or end_bar + 1
    float top = 0;     // H3
    float bottom = 0;  // L3
    BoxExit exit = BoxExit::young;
};

// Finds the boxes from end_bar down to `start`, newest first.
std::vector<BolBox> find_bol_boxes(const OverlayBars& b, int start, int end_bar);

// A step of a box's stop line at bar k: the stop level after the bar and
// the "※" mark of an upward box's volume burst (0: none, else its colour).
struct StopStep {
    int bar = 0;
    float level = 0;
    ui::Color burst = 0;
    bool burst_mark = false;
};
// The stop line of a box that left upwards (up) or downwards, from its exit
// bar up to end_bar; it ends at the first close beyond the stop.
std::vector<StopStep> box_stop_line(const OverlayBars& b, const BolBox& box, bool up, int end_bar);

// What the Bollinger overlay leaves in the drawing's marks: the channel's
// buffer for the legend (render/main_legend.h), and what paint draws, in
// order: the channel's segments (when channel_drawn), then each box's
// outline, its exit arrow and the steps of its stop line (a burst mark, the
// rise, the level). A run that ended inside a box's stop line keeps that
// box with the steps found before.
struct BolMarks {
    std::array<float, 1702> bol_buf{};

    struct Step {
        std::optional<OverlayGlyph> burst;
        ui::Canvas::Segment rise, level;
        bool operator==(const Step&) const = default;
    };
    struct Box {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ui::Color colour = 0;
        std::optional<OverlayGlyph> arrow;
        std::vector<Step> steps;
        bool operator==(const Box&) const = default;
    };
    bool channel_drawn = false;
    CurveSegments channel;
    std::vector<Box> boxes;
    bool operator==(const BolMarks&) const = default;
};

// compute_bol and paint_bol are declared with the other overlays in
// render/overlay_hooks.h.

}  // namespace chart
