#pragma once
// Puts what the strategy engines computed on the main pane: the traffic
// light's bands as filled boxes, then each one-character mark printed in its
// colour after a black point at its corner (the point moves the text
// position there).

#include <vector>

#include "chart/strategy_marks/light_frame.h"
#include "chart/strategy_marks/work_series.h"
#include "ui/canvas.h"

namespace chart {
class f_pan;
struct ChartView;
}  // namespace chart

namespace chart::strategy_marks {

// The columns of disp_series (all its rows) with the view's last bar.
ind::ChartBarsView view_bars(const ChartView& view);

// The main pane's geometry for the engines: pane's width and height, the
// bar width, right blank and end bar of `view` and the drawer's scale and
// base.
LightGeometry main_pane_geometry(const ChartView& view, const ui::Canvas& pane, float main_scale, float main_base);

// The marks in order; the pane's fore colour is the last mark's afterwards.
void paint_marks(ui::Canvas& pane, const std::vector<TriangleMark>& marks);

// An engine that computes one-character marks for the bars first_bar ..
// end_bar, using the work rows.
using MarkEngine = std::vector<TriangleMark> (*)(const ind::ChartBarsView& bars, SigRows& rows, int first_bar,
                                                 int end_bar, const LightGeometry& geo);

// Runs the engine over the shown bars of `view` with the drawer's scale and
// base, and prints its marks on P_main_m.
void draw_engine_marks(f_pan& w, const ChartView& view, SigRows& rows, float main_scale, float main_base,
                       MarkEngine engine);

// The bands, then the marks; the fore colour ends white.
void paint_light(ui::Canvas& pane, const LightPaint& paint);

}  // namespace chart::strategy_marks
