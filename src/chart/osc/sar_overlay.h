#pragma once
// The parabolic SAR line on the main pane (compute_sar and paint_sar,
// declared with the other overlays in render/overlay_hooks.h).
//
// sar.inf (data_dir; settings_files/indicator_files.h read_sar_settings): n,
// the factor step, the factor cap, the line colour and the legend colour. n
// below 1 or a factor of 0 or less draws nothing and leaves sar_buf as it was.
//
// sar_buf (in the drawing's marks, FrameMarks::sar) pair p (p = 1..1698) holds the stops in force on bar s + p - 1,
// s the start bar (ind::SarStop: sell stop, buy stop); the pair after
// end_bar's holds the stop for the next bar. Slot 1 of pair 1699 holds the
// legend colour, slot 0 of pair 1700 end_bar's pair and slot 1 of pair 1700
// n. Pairs past the written ones keep what they held.

#include <array>
#include <vector>

#include "ui/canvas.h"
#include "ui/types.h"

namespace chart {

inline constexpr int kSarPairs = 1701;
inline constexpr int kSarBarPairs = 1698;  // pairs 1..1698 hold bars

// What the SAR leaves in the drawing's marks: its buffer for the legend
// (render/main_legend.h), never cleared, and the line's segments paint
// draws one by one.
struct SarMarks {
    std::array<float, 1701 * 2> sar_buf{};
    std::vector<ui::Canvas::Segment> segments;
};

float& sar_cell(SarMarks& m, int pair, int slot);
float sar_cell(const SarMarks& m, int pair, int slot);

// The start bar for a view: 100 bars before first_bar, at least bar n, and
// late enough that end_bar's next bar still has a pair.
int sar_start_bar(int first_bar, int end_bar, int n);

}  // namespace chart
