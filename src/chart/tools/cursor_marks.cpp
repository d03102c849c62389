#include "chart/tools/cursor_marks.h"

#include <algorithm>

#include "app/f_debug.h"
#include "chart/chart_state.h"
#include "chart/notes/program_overlay.h"
#include "chart/overlay/overlay_frame.h"
#include "chart/render/chart_helpers.h"
#include "chart/shell/f_pan.h"
#include "common/numbers.h"
#include "ui/canvas.h"
#include "ui/form.h"

namespace chart {

namespace {
constexpr const char* kMaMark = "◇";
constexpr int kMaColourRow = 850;
}  // namespace

void show_ma_marks(f_pan& w, int xc) {
    ChartState& s = chart_state();
    if (s.ma_deduct_on != -1 || s.ma_on != -1) return;
    ui::Canvas& c = w.P_main_m;
    const ui::Color back = desk_color(s.desk_setup, desk::main_mid_color).value_or(ui::colors::black);
    const float P = s.bar_width * 112.0f;
    const float B = P * s.x_scale;
    const int bar = s.end_bar + s.right_blank - s.cursor_bar + 1;
    const int lines = std::clamp(static_cast<int>(w.frame_marks.ma_lines.ma_buf[0][0]), 0, 7);
    c.set_font_bold(true);
    for (int k = 1; k <= lines; ++k) {
        auto& pos = w.frame_marks.ma_lines.ma_mark_pos[static_cast<std::size_t>(k)];
        draw_glyph(c, pos[0], pos[1], kMaMark, back);  // covers the marker of the previous move
        const auto& line = w.frame_marks.ma_lines.ma_buf[static_cast<std::size_t>(k)];
        const int n = static_cast<int>(line[0]);
        const int first = bar - n + 1;
        if (n < 1 || first < 1 || first > s.last_bar) continue;
        const double low = s.disp_series(first, col::low);
        pos[0] = common::clng(xc - (n - 1) * double(P) - B / 2.0 - 40);
        pos[1] = common::clng(c.height() - (low - s.main_base) * s.main_scale + 160);
        draw_glyph(c, pos[0], pos[1], kMaMark, static_cast<ui::Color>(line[kMaColourRow]));
    }
    c.set_font_bold(false);
}

void show_debug_panel(f_pan&, double x, double y) {
    ChartState& s = chart_state();
    const int r = s.cursor_bar - s.right_blank - 1;  // end_bar minus the cursor bar
    if (r < 0) return;
    const auto row = static_cast<std::size_t>(r);
    const bool texts = row < s.debug_texts.size() && !s.debug_texts[row][1].empty();
    if (!texts || s.debug_popup_on != -1 || !program_platform_open()) {
        if (ui::Form* f = ui::find_form("F_debug")) f->hide();
        return;
    }
    if (!ui::is_form_registered("F_debug")) return;
    auto* panel = dynamic_cast<app::F_debug*>(&ui::load_form("F_debug"));
    if (!panel) return;
    panel->move(x + 1800, y + 1500);
    const auto& lines = s.debug_texts[row];
    bool filling = true;
    for (std::size_t c = 1; c <= app::F_debug::kLines; ++c) {
        if (lines[c].empty()) filling = false;
        panel->L_txt[c - 1]->set_caption(filling ? lines[c] : std::string());
    }
    panel->show();
}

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
