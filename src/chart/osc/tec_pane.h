#pragma once
// The sub-pane dispatcher: sub-pane p (1..4) shows the indicator at position
// VScroll1.Value + p - 1 of the chart's indicator list (tec_list_no, in the
// order of tec_1.inf). Each indicator's pane engine is registered under its
// catalogue number; it draws into the middle pane of row p, with its value
// labels in the row's left panel (sub_pane_frame.h).
//
// pane_tec(p) counts the lines of the pane that the cross-hair lock steps
// through: the dispatcher clears it and adds each engine's lines, also when
// the engine fails.

#include <functional>
#include <string>

namespace chart {

class f_pan;
struct ChartDocument;
struct ChartSettings;
struct ChartState;
struct ChartView;
struct ChartWork;

// An engine draws sub-pane p from the chart state the dispatcher was given
// (the oscillators take its settings, view and working values from it): it
// sets the pane's scale in the view and leaves its lines in tec_buf.
using TecEngine = std::function<void(f_pan& w, ChartState& s, int p)>;

// One record of a per-record indicator's settings file (rsi.inf, wr.inf, ...):
// three records of four fields each; field 1 "1" shows the record's line.
struct TecRecord {
    int number = 0;       // 1..3, its place in the file
    std::string period;   // field 2, as written
    std::string colour;   // field 3: the line's colour
    std::string colour2;  // field 4
};
// q is the ordinal of the call among the shown records (1..3): the engine
// puts its line on line base + q - 1 of the pane.
using TecRecordEngine = std::function<void(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work,
                                           int p, int q, const TecRecord& record)>;

// Registers (or replaces) the pane engine of indicator number tec_no, which
// adds `lines` to pane_tec(p) (an engine registered with 0 keeps pane_tec
// itself); an empty engine removes it.
void register_tec_engine(int tec_no, TecEngine engine, int lines = 0);

// Registers the engine of a per-record indicator: the dispatcher reads the
// settings file `file` (in data_dir) and calls the engine once per shown
// record, in file order, adding 1 to pane_tec(p) per call. A missing file
// draws nothing; a file that ends early shows only the records it holds.
void register_tec_record_engine(int tec_no, std::string file, TecRecordEngine engine);

// Clears pane_tec(p), then runs the engine of the indicator listed for
// sub-pane p on the chart state s. A position beyond the listed indicators,
// or an indicator without an engine, draws nothing. A failing engine is
// reported like a failing paint step (pane_paint.h) and the pane keeps what
// was drawn.
void draw_tec_pane(f_pan& w, ChartState& s, int p);

}  // namespace chart
