#include "chart/strategy_marks/light_paint.h"

#include "chart/chart_state.h"
#include "chart/shell/f_pan.h"

namespace chart::strategy_marks {

ind::ChartBarsView view_bars(const ChartView& view) {
    const Series& d = view.disp_series;
    const auto column = [&](int c) { return ind::SeriesColumn{d.col(c), d.rows()}; };
    return ind::ChartBarsView{.open = column(col::open),
                              .high = column(col::high),
                              .low = column(col::low),
                              .close = column(col::close),
                              .volume = column(col::volume),
                              .last_bar = view.last_bar};
}

LightGeometry main_pane_geometry(const ChartView& view, const ui::Canvas& pane, float main_scale, float main_base) {
    return LightGeometry{.width = pane.scale_width(),
                         .height = pane.scale_height(),
                         .bar_width = view.bar_width,
                         .right_blank = view.right_blank,
                         .end_bar = view.end_bar,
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

void draw_engine_marks(f_pan& w, const ChartView& view, SigRows& rows, float main_scale, float main_base,
                       MarkEngine engine) {
    ui::Canvas& pane = w.P_main_m;
    const LightGeometry geo = main_pane_geometry(view, pane, main_scale, main_base);
    paint_marks(pane, engine(view_bars(view), rows, view.first_bar, view.end_bar, geo));
}

void paint_light(ui::Canvas& pane, const LightPaint& paint) {
    for (const BandBox& b : paint.bands) pane.filled_box(b.x1, b.y1, b.x2, b.y2, b.colour);
    paint_marks(pane, paint.triangles);
    pane.set_fore_color(0xFFFFFF);
}

}  // namespace chart::strategy_marks
