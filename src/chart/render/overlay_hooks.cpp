// draw_pan5, the strategy-5 overlay the main-chart drawer calls while preset 5
// is on, draws nothing, on purpose: the chart has no trend overlay of its own
// for strategy 5. What the preset shows comes from the overlays its button
// switches on (the traffic light with its sensitivity Cb_t6, the in/out-flow
// signals, the divergence marks, the Bollinger boxes, the moving averages).
// The drawer keeps the call in its place in the overlay order.

#include "chart/render/overlay_hooks.h"

namespace chart {

void draw_pan5(f_pan&) {}

}  // namespace chart
