#include "chart/tools/cursor_marks.h"

#include "chart/chart_state.h"
#include "chart/shell/f_pan.h"
#include "common/numbers.h"
#include "ui/canvas.h"

namespace chart {

void show_ma_marks(f_pan&, int) {}

void show_debug_panel(f_pan&, double, double) {}

void move_window_line(f_pan& w, int xc) {
    ChartState& s = chart_state();
    ui::Canvas& c = w.P_main_m;
    const double H = c.height();
    c.line(s.window_mark_x, 300, s.window_mark_x, H - 300, ui::colors::white);
    const float pitch = s.bar_width * 112.0f;
    s.window_mark_x = common::cint(xc - static_cast<float>(s.inout_days - 1) * pitch);
    c.line(s.window_mark_x, 300, s.window_mark_x, H - 300, ui::colors::white);
}

void move_price_level_line(f_pan& w, double y) {
    ChartState& s = chart_state();
    ui::Canvas& c = w.P_main_r;
    const double right = c.width() - 30;
    c.set_draw_mode(ui::DrawMode::xor_pen);
    c.line(550, s.pq_line_y, right, s.pq_line_y, ui::colors::white);
    s.pq_line_y = common::clng(y);
    c.line(550, s.pq_line_y, right, s.pq_line_y, ui::colors::white);
    c.set_draw_mode(ui::DrawMode::copy_pen);
}

}  // namespace chart
