#include "chart/tools/cross_hair.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <vector>

#include "chart/chart_state.h"
#include "chart/osc/sub_pane_frame.h"
#include "chart/osc/tec_legend.h"
#include "chart/render/main_legend.h"
#include "chart/render/overlay_hooks.h"
#include "chart/render/pane_paint.h"
#include "chart/render/readouts.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/keyboard.h"
#include "chart/tools/cursor_marks.h"
#include "chart/tools/rubber_lines.h"
#include "common/format.h"
#include "common/numbers.h"
#include "ui/canvas.h"

namespace chart {

namespace {

constexpr double kMargin = 80;
constexpr double kParked = -80;

std::array<ui::Canvas*, 5> middle_boxes(f_pan& w) { return {&w.P_main_m, &w.P_d1_m, &w.P_d2_m, &w.P_d3_m, &w.P_d4_m}; }
std::array<ui::Canvas*, 5> right_boxes(f_pan& w) { return {&w.P_main_r, &w.P_d1_r, &w.P_d2_r, &w.P_d3_r, &w.P_d4_r}; }

float pitch(const ChartState& s) { return s.bar_width * 112.0f; }

// The top of the main pane's value label for a cursor at label top `top`: the
// label follows the cursor except where it would cover the fundamentals
// read-outs at the foot of the right panel (個股股本 ... 外資持股, taken as
// one block), the hint lines below them or one of the panel's buttons and
// boxes: there it stands just above them instead.
double main_value_label_top(f_pan& w, double top) {
    struct Span {
        double left, right, top, bottom;
    };
    std::vector<Span> kept;
    bool any = false;
    Span readouts{};
    for (const ui::Label* l : {&w.L_stk_num, &w.L_eps, &w.L_mon_incm, &w.L_net_val, &w.L_f_rate, &w.L_ips, &w.L_mao}) {
        if (!l->visible()) continue;
        const Span r{l->left(), l->left() + l->width(), l->top(), l->top() + l->height()};
        readouts = any ? Span{std::min(readouts.left, r.left), std::max(readouts.right, r.right),
                              std::min(readouts.top, r.top), std::max(readouts.bottom, r.bottom)}
                       : r;
        any = true;
    }
    if (any) kept.push_back(readouts);
    for (const ui::Control* c : std::initializer_list<const ui::Control*>{
             &w.L_t6, &w.Cb_t6, &w.C_prg1_t, &w.C_prg1, &w.C_prg1_s, &w.C_prg1_c, &w.C_chgstk, &w.C_main})
        if (c->visible()) kept.push_back({c->left(), c->left() + c->width(), c->top(), c->top() + c->height()});
    for (const ui::Label& tip : w.L_tip)
        if (tip.visible() && !tip.caption().empty())
            kept.push_back({tip.left(), tip.left() + tip.width(), tip.top(), tip.top() + tip.height()});
    const ui::Label& label = w.L_cross[0];
    const double h = label.height(), left = label.left(), right = label.left() + label.width();
    // Each step lifts the label above one thing it covers; the things stand
    // one above the other, so a pass over all of them is enough.
    for (std::size_t pass = 0; pass <= kept.size(); ++pass) {
        const auto covered = std::find_if(kept.begin(), kept.end(), [&](const Span& k) {
            return left < k.right && k.left < right && top < k.bottom && k.top < top + h;
        });
        if (covered == kept.end()) break;
        top = covered->top - h;
    }
    return top;
}

// y of value v in pane k whose right box is H high.
double value_y(const ChartState& s, int k, double H, double v) {
    const auto i = static_cast<std::size_t>(k);
    return H - (v - s.pane_base[i]) * s.pane_scale[i];
}

const char* const kMainLocks[] = {"鎖開盤價", "鎖最高價", "鎖最低價", "鎖收盤價"};
const char* const kSubLocks[] = {"鎖點1", "鎖點2", "鎖點3"};

// The locked y of pane k at the cursor, or nothing when the lock has no row
// to read (a bar or row outside the series, a lock step out of range).
std::optional<double> locked_y(f_pan& w, ChartState& s, int k) {
    const auto ki = static_cast<std::size_t>(k);
    const int step = s.lock_mode[ki];
    if (k == 0) {
        if (step < 1 || step > 4 || s.last_bar < 1) return std::nullopt;
        const int b = std::clamp(s.end_bar + s.right_blank - s.cursor_bar + 1, 1, s.last_bar);
        w.L_tip[0].set_caption(kMainLocks[step - 1]);
        w.L_tip[1].set_caption({});
        w.L_tip[2].set_caption({});
        return value_y(s, 0, w.P_main_r.height(), s.disp_series(b, step));
    }
    if (step < 1 || step > 3) return std::nullopt;
    const int c = tec_base_line(k) + step - 1;
    const int r = legend_row(s, s, tec_cell(s, kTecCountRow, c));
    if (r < 1) return std::nullopt;
    w.L_tip[0].set_caption(kSubLocks[step - 1]);
    w.L_tip[1].set_caption({});
    w.L_tip[2].set_caption({});
    return value_y(s, k, right_boxes(w)[ki]->height(), tec_cell(s, r, c));
}

// The value at y of pane k; 0 while the pane has no scale.
double value_at(f_pan& w, const ChartState& s, int k, double y) {
    const auto ki = static_cast<std::size_t>(k);
    const float scale = s.pane_scale[ki];
    if (scale == 0) return 0;
    return (right_boxes(w)[ki]->height() - y) / scale + s.pane_base[ki];
}

}  // namespace

int cursor_place_at(const ChartState& s, double W, double x) {
    const float P = pitch(s);
    if (!(P > 0)) return 1;
    const double place = std::floor(static_cast<float>((W - kMargin - x) / P)) + 1;
    return place < 1 ? 1 : static_cast<int>(std::min(place, 30000.0));
}

int cursor_centre(const ChartState& s, double W, int place) {
    const float P = pitch(s);
    const float B = P * s.x_scale;
    return static_cast<int>(common::round_even(static_cast<float>(W - kMargin - place * P + B / 2)));
}

std::string cross_value_text(double v) {
    return common::format_number(v, std::fabs(v) > 1000 ? "########" : "####.00");
}

void move_cursor(f_pan& w, double x, double& y, int pane) {
    ChartState& s = chart_state();
    const double W = w.P_main_m.width();
    s.cursor_bar = cursor_place_at(s, W, x);
    const int xc = cursor_centre(s, W, s.cursor_bar);
    if (!(xc > 50 && xc < W - kMargin)) {
        show_cursor_data(w);
        return;
    }
    const bool in_pane = pane >= 0 && pane <= 4;
    show_ma_marks(w, xc);
    show_debug_panel(w, x, y);

    const auto boxes = middle_boxes(w);
    for (ui::Canvas* c : boxes) c->set_draw_mode(ui::DrawMode::xor_pen);
    w.Ln_v[0].set_line(xc, w.Ln_v[0].y1(), xc, w.Ln_v[0].y2());
    if (s.window_mark_on == -1) move_window_line(w, xc);
    for (int k = 1; k <= 4; ++k) w.Ln_v[k].set_line(xc, w.Ln_v[k].y1(), xc, w.Ln_v[k].y2());

    if (in_pane) {
        const auto pi = static_cast<std::size_t>(pane);
        for (int i = 0; i <= 5; ++i) w.L_cross[i].set_visible(i == pane);
        // Over the legend's boxes at the top of the right panel, too.
        w.L_cross[pane].bring_to_front();
        if (s.lock_on[pi] == -1) {
            if (const auto ly = locked_y(w, s, pane)) y = *ly;
        }
        ui::Label& label = w.L_cross[pane];
        label.move(label.left(), pane == 0 ? main_value_label_top(w, y - 80) : y - 80);
        double v = value_at(w, s, pane, y);
        const int bar = s.end_bar + s.right_blank - s.cursor_bar + 1;
        if (pane == 0 && s.rev_on != -1 && bar >= s.rev_bar) v = std::floor((v - s.rev_gap) * 100 + 0.05) / 100;
        label.set_caption(cross_value_text(v));
        for (int i = 0; i <= 4; ++i) {
            const double ly = i != pane ? kParked : pane == 0 ? y : y - 20;
            w.Ln_h[i].set_line(w.Ln_h[i].x1(), ly, w.Ln_h[i].x2(), ly);
        }
        if (pane == 0 && s.pq_on == -1) move_price_level_line(w, y);
    }
    for (int i = 0; i <= 5; ++i)
        if (s.cross_y[static_cast<std::size_t>(i)] > 0 && i != pane) s.cross_y[static_cast<std::size_t>(i)] = -80;
    s.cursor_pt_x = xc;
    s.cursor_pt_y = common::clng(y);
    if (in_pane && s.line_step[static_cast<std::size_t>(pane)] == 1) {
        const auto pi = static_cast<std::size_t>(pane);
        draw_cross(w, s.pick_pt_x[pi][1], s.pick_pt_y[pi][1], s.cursor_pt_x, s.cursor_pt_y, pane);
    }
    s.cross_x = xc;
    if (pane >= 0 && pane <= 5)
        s.cross_y[static_cast<std::size_t>(pane)] = common::clng(y) - (pane >= 1 && pane <= 4 ? 20 : 0);
    for (ui::Canvas* c : boxes) c->set_draw_mode(ui::DrawMode::copy_pen);
    show_cursor_data(w);
}

void show_cursor_data(f_pan& w) {
    ChartState& s = chart_state();
    int b = s.end_bar + s.right_blank - s.cursor_bar + 1;
    b = std::max(std::min(b, s.last_bar), 1);
    if (s.last_bar >= 1) show_ohlc(w, s, s, b);
    if (s.pan2_on == 0 && s.pan3_on == 0) show_cursor_legend(w, s, w.frame_marks);
    const auto boxes = right_boxes(w);
    const SubPaneContent& content = sub_pane_content();
    for (int k = 1; k <= 4; ++k) {
        if (!boxes[static_cast<std::size_t>(k)]->visible()) continue;
        if (sub_pane_shows_program(w, k)) {
            if (content.show_prg_values) content.show_prg_values(w, chart_state(), k);
        } else if (content.show_tec_legend) {
            content.show_tec_legend(w, chart_state(), k);
        } else {
            show_tec_legend(w, chart_state(), k);
        }
    }
}

void wire_cross_hair(f_pan& w) {
    const auto boxes = middle_boxes(w);
    for (int k = 0; k <= 4; ++k) {
        boxes[static_cast<std::size_t>(k)]->on_mouse_move = [&w, k](int, int, double x, double y) {
            if (chart_state().cross_on == -1) move_cursor(w, x, y, k);
        };
    }
}

void cross_hair_off(f_pan& w) {
    ChartState& s = chart_state();
    s.cursor_bar = 1;
    for (ui::Label& l : w.L_cross) l.set_visible(false);
    for (auto& l : w.Ln_v) l.set_line(kParked, l.y1(), kParked, l.y2());
    for (auto& l : w.Ln_h) l.set_line(l.x1(), kParked, l.x2(), kParked);
    s.cross_x = -80;
    s.cross_y.fill(-80);
    show_cursor_data(w);
}

}  // namespace chart
