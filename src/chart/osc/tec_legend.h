#pragma once
// The sub-pane legends: up to five lines in the right panel of each sub-pane
// that name the pane's indicator, its periods and the values of its lines at
// the bar under the cross-hair, each with an arrow for its direction against
// the row before ("↑" greater, "↓" smaller, nothing when equal).
//
// The legend computes no indicator: it reads what the pane's engine left in
// tec_buf (sub_pane_frame.h) — the values, the parameter rows 851.. (Pk is
// row 850 + k of the column, P0 the row count n) and the legend kind in row
// 860 of the pane's first line — and forms only J, D-M, M-A, DX and the chip
// nets.
//
// The cursor row of a column is right_blank + n - cursor_bar + 1, lowered to
// n and raised to 1, so blank places right of the last bar show row n. A
// column whose n lies outside 1..849 has no rows to read and shows nothing.
//
// The multi-line oscillators (RSI, wRSI, W%R, BIAS, PSY, CCI) read their
// settings file at every call: one line per record that is on, for the
// columns c0, c0 + 1, ... in file order. A missing or short file ends the
// legend there: lines already written stay and the later labels keep their
// text. Otherwise the labels not written are cleared (colour kept).

#include <optional>
#include <string>
#include <vector>

#include "ui/types.h"

namespace chart {

class f_pan;
struct ChartState;
struct ChartView;
struct ChartWork;

// One legend label: its caption and the colour set before it (nothing: the
// label keeps its colour).
struct LegendLine {
    std::optional<ui::Color> colour;
    std::string caption;
};

struct Legend {
    std::vector<LegendLine> lines;  // in label order, at most five
    bool complete = true;           // false: the labels after `lines` keep their text
};

// The legend of sub-pane p (1..4) showing list entry `entry` (VScroll1's
// value + p - 1).
Legend tec_legend(const ChartState& s, int p, int entry);

// The cursor row of a column with n rows; 0 when n is outside 1..849.
int legend_row(const ChartView& view, const ChartWork& work, float n);

// Writes the legend of sub-pane p of chart state s into its labels
// L_d_data(5 (p - 1)) .. L_d_data(5 (p - 1) + 4); p outside 1..4 writes
// nothing.
void show_tec_legend(f_pan& w, const ChartState& s, int p);

}  // namespace chart
