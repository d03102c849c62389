#pragma once
// Puts what the traffic light computed on the main pane: the bands as filled
// boxes, then each triangle printed in white after a black point at its
// corner.

#include "chart/signal/light_frame.h"
#include "ui/canvas.h"

namespace chart::signal {

void paint_light(ui::Canvas& pane, const LightPaint& paint);

}  // namespace chart::signal
