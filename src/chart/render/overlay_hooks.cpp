// Stand-ins of the later parts' engines and overlays: each draws nothing
// until its part moves its real definition to its own folder.

#include "chart/render/overlay_hooks.h"

namespace chart {

void draw_pan5(f_pan&) {}

}  // namespace chart
