#include "chart/strategy_marks/light_paint.h"

#include "chart/chart_state.h"
#include "chart/render/main_signals.h"
#include "chart/shell/f_pan.h"

namespace chart::strategy_marks {

LightGeometry main_pane_geometry(const ChartState& s, const ui::Canvas& pane, float main_scale, float main_base) {
    return LightGeometry{.width = pane.scale_width(),
                         .height = pane.scale_height(),
                         .bar_width = s.bar_width,
                         .right_blank = s.right_blank,
                         .end_bar = s.end_bar,
                         .main_scale = main_scale,
                         .main_base = main_base};
}

void paint_marks(ui::Canvas& pane, const std::vector<TriangleMark>& marks) {
    for (const TriangleMark& t : marks) {
        pane.set_fore_color(t.colour);
        pane.pset(t.x, t.y, 0);
        pane.print(t.glyph, false);
    }
}

void draw_engine_marks(f_pan& w, SigRows& rows, float main_scale, float main_base, MarkEngine engine) {
    ChartState& s = chart_state();
    ui::Canvas& pane = w.P_main_m;
    const LightGeometry geo = main_pane_geometry(s, pane, main_scale, main_base);
    paint_marks(pane, engine(signal_bars(s).bars, rows, s.first_bar, s.end_bar, geo));
}

void paint_light(ui::Canvas& pane, const LightPaint& paint) {
    for (const BandBox& b : paint.bands) pane.filled_box(b.x1, b.y1, b.x2, b.y2, b.colour);
    paint_marks(pane, paint.triangles);
    pane.set_fore_color(0xFFFFFF);
}

}  // namespace chart::strategy_marks
