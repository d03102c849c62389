#include "chart/tools/user_lines.h"

#include <algorithm>
#include <cmath>

#include "chart/chart_state.h"
#include "chart/shell/f_pan.h"
#include "chart/tools/rubber_lines.h"
#include "chart/tools/tool_switches.h"
#include "common/format.h"
#include "common/numbers.h"
#include "ui/canvas.h"

namespace chart {

namespace {

constexpr int kMaxLines = 50;
constexpr int kShift = 1;
constexpr int kAlt = 4;
constexpr double kPi = 3.14159;
constexpr double kWingRadians = 0.017444444444444446;  // degrees to radians with 3.14 / 180

ui::Canvas& pane_box(f_pan& w, int p) {
    switch (p) {
    case 1: return w.P_d1_m;
    case 2: return w.P_d2_m;
    case 3: return w.P_d3_m;
    case 4: return w.P_d4_m;
    default: return w.P_main_m;
    }
}

void copy_pens(f_pan& w) {
    for (int p = 0; p <= 4; ++p) pane_box(w, p).set_draw_mode(ui::DrawMode::copy_pen);
}

void park_band(ChartState& s, int p) {
    const auto i = static_cast<std::size_t>(p);
    s.line_step[i] = 0;
    s.line_pt_x[i][1] = s.line_pt_x[i][2] = -80;
    s.line_pt_y[i][1] = -80;
    s.line_pt_y[i][2] = -180;
}

// The band through the two points, drawn once more in `color` with the XOR
// pen (white removes it).
void band_again(f_pan& w, ChartState& s, int p, ui::Color color) {
    const auto i = static_cast<std::size_t>(p);
    draw_cross(w, s.pick_pt_x[i][1], s.pick_pt_y[i][1], s.pick_pt_x[i][2], s.pick_pt_y[i][2], p);
    ui::Canvas& c = pane_box(w, p);
    c.set_draw_mode(ui::DrawMode::xor_pen);
    c.line(s.line_pt_x[i][1], s.line_pt_y[i][1], s.line_pt_x[i][2], s.line_pt_y[i][2], color);
    copy_pens(w);
}

void draw_arrow(ui::Canvas& c, double x1, double y1, double x2, double y2, float p1, float p2, ui::Color color) {
    c.set_draw_width(3);
    c.line(x1, y1, x2, y2, color);
    const double a = arrow_angle(x1, y1, x2, y2);
    for (const double r : {(a + 30) * kWingRadians, (a - 30) * kWingRadians})
        c.line(x2 + 200 * std::cos(r), y2 - 200 * std::sin(r), x2, y2, color);
    c.set_draw_width(1);
    c.set_fore_color(ui::colors::white);
    const auto label = arrow_label(p1, p2);
    if (!label) return;
    const double mx = common::cint((x1 + x2) / 2) - arrow_label_shift(a, p1, p2);
    const double my = common::cint((y1 + y2) / 2) - 300;
    c.pset(mx, my);
    c.set_font_size(12);
    c.set_font_bold(true);
    c.print(*label);
    c.set_font_size(10);
    c.set_font_bold(false);
}

void first_point(f_pan& w, ChartState& s, int p) {
    const auto i = static_cast<std::size_t>(p);
    s.line_step[i] = 1;
    s.pick_pt_x[i][1] = s.cursor_pt_x;
    s.pick_pt_y[i][1] = s.cursor_pt_y;
    set_tips(w, "畫線模式", "點1", "可按右鍵取消");
}

void second_point_main(f_pan& w, ChartState& s, int shift) {
    s.line_step[0] = 2;
    s.pick_pt_x[0][2] = s.cursor_pt_x;
    s.pick_pt_y[0][2] = s.cursor_pt_y;
    band_again(w, s, 0, ui::colors::white);
    park_band(s, 0);
    if (s.cut_count >= kMaxLines || s.main_scale == 0) {
        set_tips(w, "畫線模式", s.main_scale == 0 ? "圖形尚未畫出" : "最多50條線", "請先清除畫面");
        return;
    }
    ui::Canvas& c = w.P_main_m;
    const double W = c.scale_width(), H = c.scale_height();
    float date[3]{}, price[3]{};
    for (int k = 1; k <= 2; ++k) {
        const int bar = line_point_bar(s, W, s.pick_pt_x[0][k]);
        date[k] = static_cast<float>(common::round_even(s.disp_series(bar, col::date)));
        price[k] = static_cast<float>((H - s.pick_pt_y[0][k]) / s.main_scale + s.main_base);
    }
    const int e = ++s.cut_count;
    const ui::Color color = w.C_color.back_color();
    s.cut_styles[static_cast<std::size_t>(e)] = color;
    s.cut_pts[static_cast<std::size_t>(e)] = {static_cast<float>(line_kind(shift)), date[1], price[1], date[2],
                                              price[2]};
    const double x1 = s.pick_pt_x[0][1], y1 = s.pick_pt_y[0][1];
    const double x2 = s.pick_pt_x[0][2], y2 = s.pick_pt_y[0][2];
    if (shift == kAlt) draw_arrow(c, x1, y1, x2, y2, price[1], price[2], color);
    else c.line(x1, y1, x2, y2, color);
    set_tips(w, "畫線模式");
}

void second_point_sub(f_pan& w, ChartState& s, int p) {
    const auto i = static_cast<std::size_t>(p);
    s.line_step[i] = 2;
    s.pick_pt_x[i][2] = s.cursor_pt_x;
    s.pick_pt_y[i][2] = s.cursor_pt_y;
    band_again(w, s, p, w.C_color.back_color());
    park_band(s, p);
    set_tips(w, "畫線模式");
}

}  // namespace

int line_kind(int shift) { return shift == kShift || shift == kAlt ? 0 : 1; }

int line_point_bar(const ChartState& s, double W, double x) {
    const double P = s.bar_width * 112.0;
    const int k = P > 0 ? static_cast<int>(std::floor((W - x - 80 + 0.1) / P)) - s.right_blank : 0;
    return std::clamp(s.end_bar - k, 1, std::clamp(s.last_bar, 1, kDispRows - 1));
}

double arrow_angle(double x1, double y1, double x2, double y2) {
    double a = std::atan2(y2 - y1, x1 - x2) * 180 / kPi;
    if (a < 0) a += 360;
    return a;
}

double arrow_label_shift(double angle, float p1, float p2) {
    if (angle >= 90 && angle <= 270) return p2 > p1 ? 550 : 0;
    return p2 < p1 ? 750 : 0;
}

std::optional<std::string> arrow_label(float p1, float p2) {
    if (p1 == 0) return std::nullopt;
    return common::format_number((static_cast<double>(p2) - p1) / p1 * 100, "0.00") + "%";
}

void line_click(f_pan& w, int pane, int shift) {
    if (pane < 0 || pane > 4) return;
    ChartState& s = chart_state();
    const int step = s.line_step[static_cast<std::size_t>(pane)];
    if (pane > 0 && shift != 0) return;
    if (step == 0) first_point(w, s, pane);
    else if (step == 1 && pane == 0) second_point_main(w, s, shift);
    else if (step == 1) second_point_sub(w, s, pane);
}

}  // namespace chart
