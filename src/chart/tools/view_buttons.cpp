// The view buttons of the chart window: zoom in and out, one bar towards the
// newest or the older bars, the stock picker and the key-information panel
// with its settings. (The desk settings button C_wall is with the tool
// buttons, shell/tool_buttons.cpp.)

#include <algorithm>
#include <cmath>

#include "chart/chart_state.h"
#include "chart/notes/event_tags.h"
#include "chart/render/chart_helpers.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "chart/tools/info_items.h"
#include "common/numbers.h"
#include "common/stock_list.h"
#include "ui/form.h"

namespace chart {

namespace {

constexpr float kZoomStep = 1.25f;
constexpr float kMaxBarWidth = 8;
constexpr int kMaxPlaces = 850;

// At most Int(50 / bar_width) empty places right of the last bar.
void bound_right_blank(ChartState& s) {
    const int n = static_cast<int>(std::floor(50.0 / s.bar_width));
    if (n < s.right_blank) s.right_blank = n;
}

// The range marks no longer stand where they were drawn.
void forget_range_marks(ChartState& s) {
    if (s.hist_on != -1) return;
    s.range_mark_x[1] = -80;
    s.range_mark_x[2] = -100;
}

void redraw(f_pan& w, ChartState& s) {
    s.recalc_flag = -1;
    redraw_all(w, chart_state());
}

// The panel drawn from the rows read before the button drew anything.
void refresh_info_panel(f_pan& w, const EventTagRows& tags) {
    load_info_items(w);
    show_event_tags(w, chart_state(), chart_state(), tags);
}

}  // namespace

void f_pan::C_zoom_in_Click() {
    ChartState& s = chart_state();
    s.bar_width = std::min(s.bar_width * kZoomStep, kMaxBarWidth);
    bound_right_blank(s);
    redraw(*this, s);
}

void f_pan::C_zoom_out_Click() {
    ChartState& s = chart_state();
    const float narrower = s.bar_width / kZoomStep;
    const double places = common::round_even(P_main_m.width() / (narrower * 112.0));
    if (places < kMaxPlaces) s.bar_width = narrower;
    bound_right_blank(s);
    redraw(*this, s);
}

void f_pan::C_f1_Click() {
    ChartState& s = chart_state();
    s.end_bar += 1;
    if (s.end_bar > s.last_bar) {
        s.end_bar = s.last_bar;
        s.right_blank += 1;
        bound_right_blank(s);
    }
    forget_range_marks(s);
    redraw(*this, s);
}

void f_pan::C_b1_Click() {
    ChartState& s = chart_state();
    if (s.right_blank != 0) s.right_blank = std::max(s.right_blank - 1, 0);
    else s.end_bar = end_bar_back(s, 1);
    forget_range_marks(s);
    redraw(*this, s);
}

// The picker writes stk_list only when confirmed: a cancelled pick leaves
// the list, and the chart its stock, as they were.
void f_pan::C_sel_stock_Click() {
    ChartState& s = chart_state();
    auto& list = common::stock_list().stk_list;
    const auto before = list;
    s.key_poll_on = 0;
    if (ui::is_form_registered("F_sel_stock")) ui::show_form_modal("F_sel_stock");
    s.key_poll_on = -1;
    if (list == before || list[0].empty()) return;
    s.cur_stk = list[0];
    if (load_stk(LoadDrawing::by_caller)) redraw_all(*this, chart_state());
}

void f_pan::C_info_Click() {
    ChartState& s = chart_state();
    if (s.info_on != 0) {
        P_info.set_visible(false);
        s.info_on = 0;
        return;
    }
    const EventTagRows tags = read_event_tags(s);
    // The panel drawn from the rows read before.
    drawing_step("C_info_Click", [&] {
        P_info.set_height(std::max(0.0, P_main_m.height() - 100));
        P_info.set_back_color(s.info_colors[2]);
        P_info.set_visible(true);
        P_info.bring_to_front();  // over the main pane, which was made after it
        s.info_on = -1;
        P_info.filled_box(0, 0, 2000, 240, s.info_colors[0]);
        L_info_head.set_transparent(true);
        L_info_head.set_fore_color(s.info_colors[1]);
        refresh_info_panel(*this, tags);
    });
}

void f_pan::C_info_setup_Click() {
    ChartState& s = chart_state();
    s.info_changed = 0;
    if (ui::is_form_registered("F_info_setup")) ui::show_form_modal("F_info_setup");
    if (s.info_changed == -1) refresh_info_panel(*this, read_event_tags(s));
}

}  // namespace chart
