#include "chart/tools/rubber_lines.h"

#include <array>
#include <cmath>

#include "chart/chart_state.h"
#include "chart/shell/f_pan.h"
#include "common/numbers.h"
#include "ui/canvas.h"

namespace chart {

namespace {

constexpr double kLeft = 50;
constexpr double kRightMargin = 80;
constexpr double kTop = 40;

std::array<ui::Canvas*, 5> middle_boxes(f_pan& w) { return {&w.P_main_m, &w.P_d1_m, &w.P_d2_m, &w.P_d3_m, &w.P_d4_m}; }

}  // namespace

std::optional<Segment2> extend_line(double x1, double y1, double x2, double y2, double W, double H) {
    const double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0) return std::nullopt;
    if (std::fabs(dy) < std::fabs(dx)) {
        const double kl = (x1 - kLeft) / std::fabs(dx), kr = (W - kRightMargin - x1) / std::fabs(dx);
        const double left = dx > 0 ? y1 - dy * kl : y1 + dy * kl;
        const double right = dx > 0 ? y1 + dy * kr : y1 - dy * kr;
        return Segment2{kLeft, left, W - kRightMargin, right, true};
    }
    const double kt = (y1 - kTop) / std::fabs(dy), kb = (H - y1) / std::fabs(dy);
    const double top = dy > 0 ? x1 - dx * kt : x1 + dx * kt;
    const double bottom = dy > 0 ? x1 + dx * kb : x1 - dx * kb;
    return Segment2{top, kTop, bottom, H, false};
}

void draw_cross(f_pan& w, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int pane) {
    if (pane < 0 || pane > 4) return;
    ChartState& s = chart_state();
    const auto p = static_cast<std::size_t>(pane);
    auto& bx = s.line_pt_x[p];
    auto& by = s.line_pt_y[p];
    if (bx[1] == x1 && bx[2] == x2 && by[1] == y1 && by[2] == y2) return;
    const auto boxes = middle_boxes(w);
    for (ui::Canvas* c : boxes) c->set_draw_mode(ui::DrawMode::xor_pen);
    ui::Canvas& c = *boxes[p];
    c.line(bx[1], by[1], bx[2], by[2], ui::colors::white);
    const double Wm = w.P_main_m.width();
    const auto seg = extend_line(x1, y1, x2, y2, Wm, c.height());
    if (seg) {
        const std::int32_t ax = common::clng(seg->x1), ay = common::clng(seg->y1);
        const std::int32_t ex = common::clng(seg->x2), ey = common::clng(seg->y2);
        // A flat band ends at the drawing pane's own right edge.
        c.line(ax, ay, seg->flat ? c.width() - kRightMargin : ex, ey, ui::colors::white);
        bx[1] = ax;
        bx[2] = ex;
        by[1] = ay;
        by[2] = ey;
    } else {
        bx[1] = bx[2] = -80;
        by[1] = -80;
        by[2] = -180;
    }
}

void draw_cut_line(f_pan& w, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t color) {
    ui::Canvas& c = w.P_main_m;
    const auto seg = extend_line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                                 static_cast<float>(y2), c.width(), c.height());
    if (seg) c.line(seg->x1, seg->y1, seg->x2, seg->y2, color);
}

void draw_range_mark(f_pan& w, int x1, int x2, int kind) {
    ChartState& s = chart_state();
    ui::Canvas& c = w.P_main_m;
    const double H = std::floor(c.height());
    const double top = kind == 1 ? H - 500 : 80;
    const double bottom = kind == 1 ? H : H - 20;
    c.set_draw_mode(ui::DrawMode::xor_pen);
    c.filled_box(s.range_mark_x[1], top, s.range_mark_x[2], bottom, ui::colors::white);
    c.filled_box(x1, top, x2, bottom, ui::colors::white);
    s.range_mark_x[1] = x1;
    s.range_mark_x[2] = x2;
    c.set_draw_mode(ui::DrawMode::copy_pen);
}

}  // namespace chart
