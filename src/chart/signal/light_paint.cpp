#include "chart/signal/light_paint.h"

namespace chart::signal {

void paint_light(ui::Canvas& pane, const LightPaint& paint) {
    for (const BandBox& b : paint.bands) pane.filled_box(b.x1, b.y1, b.x2, b.y2, b.colour);
    for (const TriangleMark& t : paint.triangles) {
        pane.set_fore_color(t.colour);
        pane.pset(t.x, t.y, 0);
        pane.print(t.glyph, false);
    }
    pane.set_fore_color(0xFFFFFF);
}

}  // namespace chart::signal
