#pragma once
// The sub-pane dispatcher: sub-pane p (1..4) shows the indicator at position
// VScroll1.Value + p - 1 of the chart's indicator list (tec_list_no, in the
// order of tec_1.inf). Each indicator's pane engine is registered under its
// catalogue number; it draws into the middle pane of row p, with its value
// labels in the row's left panel, and reads its own settings file as it
// draws.

#include <functional>

namespace chart {

class f_pan;

using TecEngine = std::function<void(f_pan& w, int p)>;

// Registers (or replaces) the pane engine of indicator number tec_no; an
// empty engine removes it.
void register_tec_engine(int tec_no, TecEngine engine);

// Clears pane_tec(p), then runs the engine of the indicator listed for
// sub-pane p. A position beyond the listed indicators, or an indicator
// without an engine, draws nothing. A failing engine is reported like a
// failing paint step (pane_paint.h) and the pane keeps what was drawn.
void draw_tec_pane(f_pan& w, int p);

}  // namespace chart
