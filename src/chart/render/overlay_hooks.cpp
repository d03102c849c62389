// The strategy-5 overlay the main-chart drawer runs while preset 5 is on
// computes and draws nothing, on purpose: the chart has no trend overlay of
// its own for strategy 5. What the preset shows comes from the overlays its
// button switches on (the traffic light with its sensitivity Cb_t6, the
// in/out-flow signals, the divergence marks, the Bollinger boxes, the moving
// averages). The overlay table keeps the entry in its place in the order.

#include "chart/render/overlay_hooks.h"

namespace chart {

void compute_pan5(const ChartDocument&, const ChartSettings&, const ChartView&, FrameMarks&) {}
void paint_pan5(ui::Canvas&, const ChartView&, const FrameMarks&) {}

}  // namespace chart
