#pragma once
// The main-chart legend: labels 1..7 of L_main_data, the read-out of the
// bar under the cursor. Sections, in order, each overwriting what an earlier
// one wrote in the same labels:
//   1. moving averages (ma_on): one label per line of ma_buf, "MA"/"EMA" and
//      the period padded to three characters, ": ", the value ("##0.00")
//      and its arrow; the labels after the last line emptied;
//   2. Bollinger channel (bol_on with the channel lines, bol_mode_a):
//      "保歷加通道(n)", "上限: ", "中軸: ", "下限: ", "寬度: " in labels 1..5;
//   3. SAR (sar_on): "SAR s", "SAR b" and the next day's level in labels
//      1..4, labels 5..7 emptied;
//   4. the traffic light's monitor line (light_on, not preset 5):
//      "多空監控線", the date, "明空單補: ", "明多單出: "; 5..7 emptied;
//   5. the next-day exit prices (preset 3 in its list mode, presets 1, 2):
//      the date, "明日出場價:", then "多單出: " and "空單補: " rows with three
//      decimals in labels 3..7 (entries beyond label 7 are not shown);
//   6. strategy 4: all seven emptied;
//   7. up to three strategy-program values in labels 5..7.
// A label no section writes keeps its caption and colour. An arrow "↑" / "↓"
// follows a value above / below that of the bar before (none when equal or
// at row 1). Prices of the monitor line and of the exit list are shown
// un-restored (Int((p - rev_gap) x 100 + 0.05) / 100) while the display is
// restored (rev_on 0). Dates are written yyy/mm/dd from the date number.
//
// The three rows (ma_row, sar_row, bol_row) are rows of ma_buf, sar_buf and
// bol_buf, which the overlays leave in the drawing's marks (chart/
// frame_marks.h, handed in as `marks`): a section that uses one brings it into 1..the buffer's row count
// (also within the buffer's bar rows) and writes the row back to the caller.

#include <array>
#include <optional>
#include <string>

#include "ui/types.h"

namespace ui {
class Label;
}

namespace chart {

class f_pan;
struct ChartSettings;
struct ChartState;
struct ChartView;
struct ChartWork;

struct FrameMarks;

// What the legend reads of the chart: the display flags, the view (its
// restoration and blank places) and the working values (the cursor, the exit
// prices, the monitor line, the program's values). A whole state gives all
// three.
struct LegendInputs {
    const ChartSettings& set;
    const ChartView& view;
    const ChartWork& work;
    LegendInputs(const ChartSettings& s, const ChartView& v, const ChartWork& w) : set(s), view(v), work(w) {}
    LegendInputs(const ChartState& s);  // NOLINT(google-explicit-constructor): a whole state is all three parts
};

struct LegendLabel {
    std::optional<std::string> caption;  // nothing: left as it is
    std::optional<ui::Color> color;
};

// Labels 1..7 (element 0 unused).
using MainLegend = std::array<LegendLabel, 8>;

// The legend for the state `s` and the overlays' buffers in `marks`;
// program_values_on is script_chart_flags(0) > 0.
MainLegend main_legend(LegendInputs in, const FrameMarks& marks, bool program_values_on, int& ma_row, int& sar_row,
                       int& bol_row);

// "yyy/mm/dd" of a date number yyymmdd (or yymmdd before ROC year 100).
std::string legend_date_text(double date_number);

// The cursor's place among the strategy program's values: the bars from the
// cursor's bar to the view's last bar (0 with the cursor in the blank places).
int program_value_offset(const ChartView& view, const ChartWork& work);

// The caption of program value slot `slot` at t bars before the run's last
// bar: its name, ":", the value "#0.00" and "↑" / "↓" against the bar before;
// nothing when the slot has no name or the bar before lies past the 850 bars
// kept.
std::optional<std::string> program_value_caption(const ChartWork& s, int slot, int t);

// Puts a legend line on its label: the colour, when given, and the caption,
// when given. A label that already shows them is left alone (a legend is
// shown again at every drawing and cursor move with mostly the same lines).
void show_legend_label(ui::Label& label, const std::optional<ui::Color>& colour,
                       const std::optional<std::string>& caption);

// main_legend put on L_main_data of the window.
void show_main_legend(f_pan& w, LegendInputs in, const FrameMarks& marks, int& ma_row, int& sar_row, int& bol_row);

// The legend at the cursor's place (cursor_bar): each buffer's row counted
// back from its own row count n, the row of end_bar (right_blank + n -
// cursor_bar + 1, within 1..n), so a buffer that starts bars before the first
// visible bar still reads the cursor's bar.
void show_cursor_legend(f_pan& w, LegendInputs in, const FrameMarks& marks);

}  // namespace chart
