#include "chart/tools/pane_mouse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/render/chart_helpers.h"
#include "chart/render/overlay_hooks.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/keyboard.h"
#include "chart/tools/rubber_lines.h"
#include "chart/tools/tool_lamps.h"
#include "chart/tools/gold_lines.h"
#include "chart/tools/price_qty.h"
#include "chart/tools/tool_switches.h"
#include "chart/tools/user_lines.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "common/records.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/types.h"

namespace chart {

namespace {

constexpr int kLeft = ui::mouse_left;
constexpr int kRight = ui::mouse_right;
constexpr int kCtrl = 2;
constexpr int kMarkerRows = 4000;
constexpr int kMaxHistBars = 10;

int blank_limit(const ChartState& s) { return static_cast<int>(std::floor(50.0 / s.bar_width)); }

void toggle_debug_panel(ChartState& s) {
    if (s.debug_popup_on == -1) {
        if (ui::Form* f = ui::find_form("F_debug")) f->hide();
        s.debug_popup_on = 0;
    } else {
        if (ui::is_form_registered("F_debug")) ui::show_form("F_debug");
        s.debug_popup_on = -1;
    }
}

// A lock click in pane p: each Ctrl-click steps the locked value; past
// `last_step` the lock ends.
void lock_click(f_pan& w, ChartState& s, int p, int last_step) {
    const auto i = static_cast<std::size_t>(p);
    s.lock_on[i] = -1;
    show_tool_lamp(lamp::lock, true);
    s.lock_mode[i] += 1;
    if (s.lock_mode[i] > last_step) {
        s.lock_on[i] = 0;
        show_tool_lamp(lamp::lock, false);
        s.lock_mode[i] = 0;
        set_tips(w, "取消鎖點");
    }
}

void cancel_line(f_pan& w, ChartState& s, int p) {
    draw_cross(w, -80, -80, -80, -180, p);
    for (ui::Canvas* c : {&w.P_main_m, &w.P_d1_m, &w.P_d2_m, &w.P_d3_m, &w.P_d4_m})
        c->set_draw_mode(ui::DrawMode::copy_pen);
    s.line_step[static_cast<std::size_t>(p)] = 0;
    set_tips(w, "取消畫線");
}

const char* range_name(const ChartState& s) { return s.trade_sel != 0 ? "多空力道" : "歷史比對"; }

void fib_base_click(f_pan& w, ChartState& s) {
    const FibSettings fib = read_fib_settings(data_file("fib.inf"));
    s.fib_days = fib.days;
    s.fib_colors[1] = fib.colors[0];
    s.fib_colors[2] = fib.colors[1];
    s.fib_base = cursor_series_bar(s);
    mark_fib_days(s, s.fib_base);
    redraw_all(w, chart_state());
    s.fib_on = 0;
    show_tool_lamp(lamp::fib, false);
    s.cross_on = 0;
    show_tool_lamp(lamp::cross, false);
    for (ui::Label& l : w.L_cross) l.set_visible(false);
    set_tips(w, "費氏係數");
    if (!fib.complete)
        ui::message_box("費氏係數設定檔 fib.inf 無法完整讀取，未讀到的日數與顏色使用預設值", ui::Buttons::ok,
                        ui::Icon::exclamation, "注意");
}

void hand_over_range(f_pan& w, ChartState& s) {
    app::ShellState& sh = app::shell();
    const int a = std::min(s.hist_bars[1], s.hist_bars[2]);
    const int b = std::max(s.hist_bars[1], s.hist_bars[2]);
    sh.range_bars = static_cast<std::int16_t>(b - a + 1);
    sh.range_dates = {date_key_of_bar(s, a), date_key_of_bar(s, b)};
    if (s.trade_sel != 0) {
        if (ui::is_form_registered("F_trade1")) ui::show_form("F_trade1");
    } else if (sh.range_bars > kMaxHistBars) {
        ui::message_box("K線數目需小於10", ui::Buttons::ok, ui::Icon::exclamation, "注意");
    } else if (ui::is_form_registered("F_hist_result")) {
        ui::show_form("F_hist_result");
    }
    set_tips(w, range_name(s));
}

}  // namespace

int cursor_series_bar(const ChartState& s) {
    return std::clamp(s.end_bar + s.right_blank - s.cursor_bar + 1, 1, std::max(s.last_bar, 1));
}

bool drag_scroll(ChartState& s, int d) {
    const int a = common::cint(s.bar_width * 112.0f);
    if (a <= 0 || std::abs(d) < a) return false;
    const int g = static_cast<int>(std::floor(static_cast<double>(d) / a));
    if (g < 0) {
        s.end_bar += -g;
        if (s.end_bar > s.last_bar) {
            s.right_blank += s.end_bar - s.last_bar;
            s.end_bar = s.last_bar;
        }
        s.right_blank = std::min(s.right_blank, blank_limit(s));
    } else if (s.right_blank != 0) {
        s.right_blank -= g;
        if (s.right_blank < 0) {
            s.end_bar = end_bar_back(s, -s.right_blank);
            s.right_blank = 0;
        }
    } else {
        s.end_bar = end_bar_back(s, g);
    }
    return true;
}

std::string date_key_of_bar(const ChartView& s, int bar) {
    const int number = static_cast<int>(s.disp_series(std::clamp(bar, 0, kDispRows - 1), col::date));
    return common::date_key_from_number(number).value_or(std::to_string(number));
}

FibSettings read_fib_settings(const std::filesystem::path& file) {
    FibSettings out;
    int read = 0;
    try {
        auto r = common::RecordReader::from_file(file.string());
        for (int& d : out.days) {
            d = r.read_int16();
            ++read;
        }
        for (auto& c : out.colors) {
            c = r.read_int32();
            ++read;
        }
    } catch (const std::exception&) {
        // The values read so far stand; the rest keep their defaults.
    }
    out.complete = read == 18;
    return out;
}

void clear_day_marks(ChartState& s) {
    for (int r = 1; r <= kMarkerRows; ++r) s.disp_series(r, col::marker) = 0;
}

void mark_fib_days(ChartState& s, int base) {
    clear_day_marks(s);
    for (const int d : s.fib_days) {
        const int fwd = base + d - 1;
        if (fwd < kMarkerRows && fwd >= 0) s.disp_series(fwd, col::marker) = static_cast<float>(d);
        const int back = base - d + 1;
        if (back > 0 && back < kDispRows) s.disp_series(back, col::marker) = static_cast<float>(d);
    }
}

void f_pan::P_main_m_MouseDown(int button, int shift, double x, double y) {
    (void)y;
    ChartState& s = chart_state();
    const int X = common::cint(x);
    if (button == kRight && s.cross_on == -1) toggle_debug_panel(s);
    if (button == kLeft && shift == kCtrl && s.cross_on == -1) lock_click(*this, s, 0, 4);
    if (button == kLeft && s.line_on == -1) line_click(*this, 0, shift);
    if (button == kRight && shift == 0 && s.line_on == -1 && s.line_step[0] == 1) cancel_line(*this, s, 0);
    if (button != kLeft || shift != 0) return;
    if (s.line_on == 0 && s.pq_on == 0 && s.hist_on == 0) {
        s.main_drag_on = -1;
        s.drag_x[1] = X;
        set_tips(*this, "畫面平移", "點1");
    }
    if (s.line_on == 0 && s.pq_on == -1 && s.period_mode == 1) {
        s.pq_sel_on = -1;
        s.pq_bars[1] = cursor_series_bar(s);
        s.drag_x[1] = X;
        L_cross[0].set_transparent(true);
        set_tips(*this, "分價分量", "點1");
    }
    if (s.line_on == 0 && s.hist_on == -1 && s.period_mode == 1) {
        s.hist_sel_on = -1;
        s.hist_bars[1] = cursor_series_bar(s);
        s.drag_x[1] = X;
        L_cross[0].set_transparent(false);
        set_tips(*this, range_name(s), "點1");
    }
    if (s.gold_on == -1 && s.line_on == 0) {
        // One click moves the golden section by one level at most.
        if (s.gold_step == 1) {
            s.gold_step = 2;
            s.gold_base[2] = static_cast<float>(s.cursor_pt_y);
            draw_gold_lines(*this);
            set_tips(*this, "黃金切割率");
        } else if (s.gold_step == 0) {
            s.gold_step = 1;
            s.gold_base[1] = static_cast<float>(s.cursor_pt_y);
            draw_gold_lines(*this);
            set_tips(*this, "黃金切割率", "點1");
        }
    }
    if (s.fib_on == -1 && s.line_on == 0) fib_base_click(*this, s);
}

void f_pan::P_main_m_MouseUp(int button, int shift, double x, double y) {
    (void)y;
    ChartState& s = chart_state();
    if (button != kLeft || shift != 0 || s.line_on != 0) return;
    const int X = common::cint(x);
    if (s.pq_on == 0 && s.hist_on == 0) {
        s.main_drag_on = 0;
        s.drag_x[2] = X;
        draw_range_mark(*this, -80, -100, 1);
        s.range_mark_x[1] = -80;
        s.range_mark_x[2] = -100;
        if (drag_scroll(s, s.drag_x[2] - s.drag_x[1])) {
            s.recalc_flag = -1;
            redraw_all(*this, chart_state());
        }
        if (s.gold_on == 0) set_tips(*this, "畫面平移");
    }
    if (s.pq_on == -1 && s.period_mode == 1) {
        s.pq_sel_on = 0;
        s.pq_bars[2] = cursor_series_bar(s);
        s.drag_x[2] = X;
        if (const std::optional<PqRange> range = read_pq_range()) draw_price_qty(*this, *range);
        set_tips(*this, "分價分量");
    }
    if (s.hist_on == -1 && s.period_mode == 1) {
        s.hist_sel_on = 0;
        s.hist_bars[2] = cursor_series_bar(s);
        s.drag_x[2] = X;
        hand_over_range(*this, s);
    }
}

void f_pan::P_main_m_MouseMove(int button, int shift, double x, double y) {
    (void)button;
    (void)shift;
    ChartState& s = chart_state();
    if (s.cross_on == -1) move_cursor(*this, x, y, 0);
    const int X = common::cint(x);
    if (s.main_drag_on == -1) draw_range_mark(*this, s.drag_x[1], X, 1);
    if (s.pq_on == -1 && s.pq_sel_on == -1) draw_range_mark(*this, s.drag_x[1], X, 2);
    if (s.hist_on == -1 && s.hist_sel_on == -1) draw_range_mark(*this, s.drag_x[1], X, 2);
}

void f_pan::P_d_m_MouseDown(int n, int button, int shift, double x, double y) {
    (void)x;
    (void)y;
    if (n < 1 || n > 4) return;
    ChartState& s = chart_state();
    if (button == kRight && s.cross_on == -1) toggle_debug_panel(s);
    if (button == kLeft && shift == kCtrl && s.cross_on == -1)
        lock_click(*this, s, n, s.pane_tec[static_cast<std::size_t>(n)]);
    if (button == kLeft && shift == 0 && s.line_on == -1) line_click(*this, n, shift);
    if (button == kRight && shift == 0 && s.line_on == -1 && s.line_step[static_cast<std::size_t>(n)] == 1)
        cancel_line(*this, s, n);
}

}  // namespace chart
