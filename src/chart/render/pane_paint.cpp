#include "chart/render/pane_paint.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "app/f_debug.h"
#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/online/quote_grid.h"
#include "chart/osc/tec_legend.h"
#include "chart/osc/tec_pane.h"
#include "chart/render/main_chart.h"
#include "chart/render/panes.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "chart/tools/display_modes.h"
#include "chart/tools/tool_switches.h"
#include "common/numbers.h"
#include "data/db/folders.h"
#include "platform/paths.h"
#include "ui/canvas.h"
#include "ui/picture.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace chart {

namespace {

std::function<void(const std::string&)> g_failure_sink;

// Runs one step of a handler; a failure is reported and the handler goes on.
template <class Fn>
void step(const char* pane, const char* what, Fn&& fn) {
    paint_step(std::string(pane) + " " + what, std::forward<Fn>(fn));
}

int row_top(const ChartSettings& s, int c) {
    const auto n = static_cast<std::size_t>(std::clamp(s.tec_pane_count, 0, 5));
    return s.pane_top[n][static_cast<std::size_t>(std::clamp(c, 0, 7))];
}

// Loads the pane's saved background, which replaces what was drawn; a file
// that cannot be loaded leaves the pane as it was (false).
bool load_background(ui::Canvas& c, Pane pane) {
    const std::string& dir = db::folders().data_dir;
    if (dir.empty()) return false;
    const auto native = platform::try_native_path(dir);
    if (!native) return false;
    const ui::Picture picture = pane_background(*native / background_file_name(pane));
    if (picture.empty()) return false;
    c.set_picture(picture);
    return true;
}

void band(ui::Canvas& c, double x1, double y1, double x2, double y2, ui::Color color) {
    c.filled_box(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), color);
}

// Keeps the pane's drawing and places it; false when its row is hidden.
// The drawing is kept first, so that showing the pane does not make the
// window system ask for its repaint while its handler runs.
bool place(f_pan& w, const ChartSettings& set, Pane pane, ui::Canvas& c) {
    c.set_auto_redraw(true);
    place_pane(w, set, pane);
    return c.visible();
}

ui::Canvas& sub_canvas(f_pan& w, int k, int column) {
    ui::Canvas* rows[4][3] = {{&w.P_d1_l, &w.P_d1_m, &w.P_d1_r},
                              {&w.P_d2_l, &w.P_d2_m, &w.P_d2_r},
                              {&w.P_d3_l, &w.P_d3_m, &w.P_d3_r},
                              {&w.P_d4_l, &w.P_d4_m, &w.P_d4_r}};
    return *rows[k - 1][column];
}

ui::CommandButton& sub_button(f_pan& w, int k) {
    ui::CommandButton* b[4] = {&w.C_d1, &w.C_d2, &w.C_d3, &w.C_d4};
    return *b[k - 1];
}

const char* sub_name(int k, int column) {
    static constexpr const char* kNames[4][3] = {{"P_d1_l", "P_d1_m", "P_d1_r"},
                                                 {"P_d2_l", "P_d2_m", "P_d2_r"},
                                                 {"P_d3_l", "P_d3_m", "P_d3_r"},
                                                 {"P_d4_l", "P_d4_m", "P_d4_r"}};
    return kNames[k - 1][column];
}

}  // namespace

void draw_frame_bands(ui::Canvas& c, PaneColumn column, bool sub_pane_row, double W, double H, int frame_color) {
    const double right = column == PaneColumn::left ? 1100 : column == PaneColumn::right ? 1900 : W;
    const double gray_left = column == PaneColumn::left ? 70 : 50;
    const double frame_left = column == PaneColumn::left ? 40 : 20;
    const double right_edge = column == PaneColumn::right ? 40 : 20;
    band(c, 0, 0, right, 50, ui::colors::gray);
    band(c, 0, 0, gray_left, H, ui::colors::gray);
    band(c, 0, 0, right, 20, frame_color);
    band(c, 0, 0, frame_left, H, frame_color);
    if (sub_pane_row) band(c, 0, H, right, H - 20, frame_color);
    band(c, right, 0, right - right_edge, H, frame_color);
}

SubPaneContent& sub_pane_content() {
    static SubPaneContent content;
    return content;
}

bool sub_pane_shows_program(const f_pan& w, int k) {
    return k >= 1 && k <= 3 && w.script_chart_flags[static_cast<std::size_t>(k)] != 0;
}

void set_paint_failure_sink(std::function<void(const std::string&)> sink) { g_failure_sink = std::move(sink); }

void report_paint_failure(const std::string& where, const std::string& what) {
    const std::string line = where + ": " + what;
    if (g_failure_sink) {
        g_failure_sink(line);
        return;
    }
    if (auto* dbg = dynamic_cast<app::F_debug*>(ui::find_form("F_debug"))) {
        // The newest line at the first empty place, else at the bottom with
        // the older lines moved up.
        for (auto& l : dbg->L_txt) {
            if (l && l->caption().empty()) {
                l->set_caption(line);
                return;
            }
        }
        for (int i = 0; i + 1 < app::F_debug::kLines; ++i)
            dbg->L_txt[static_cast<std::size_t>(i)]->set_caption(
                dbg->L_txt[static_cast<std::size_t>(i) + 1]->caption());
        dbg->L_txt[app::F_debug::kLines - 1]->set_caption(line);
        return;
    }
    std::fprintf(stderr, "chart paint: %s\n", line.c_str());
}

void P_back_Paint(f_pan& w, const ChartSettings& set, const ChartShared& shared) {
    step("P_back", "place", [&] { place_pane(w, set, Pane::back); });
    step("P_back", "wallpaper", [&] {
        const std::string& path = shared.desk_wallpaper;
        if (path.empty()) return;
        if (auto native = platform::try_native_path(path)) w.P_back.load_picture(native->string());
    });
}

void P_top_Paint(f_pan& w, const ChartSettings& set) {
    step("P_top", "place", [&] { place(w, set, Pane::top, w.P_top); });
}

void P_main_l_Paint(f_pan& w, const ChartSettings& set) {
    bool shown = false;
    step("P_main_l", "place", [&] { shown = place(w, set, Pane::main_l, w.P_main_l); });
    if (!shown) return;
    const double H = w.P_main_l.height();
    step("P_main_l", "buttons", [&] {
        // Each button 855 twips tall, stacked up from the panel's bottom. In
        // a panel too low for all of them the highest stand from its top,
        // shorter by what would lie above it, so that their captions show
        // whole.
        ui::CommandButton* column[] = {&w.C_program2, &w.C_t5, &w.C_tovek4, &w.C_sig, &w.C_program, &w.C_000_ana};
        for (int i = 0; i < 6; ++i) {
            const double top = H - 855.0 * (i + 1);
            column[i]->set_top(std::max(top, 0.0));
            column[i]->set_height(std::max(855 + std::min(top, 0.0), 0.0));
        }
    });
    step("P_main_l", "background", [&] { load_background(w.P_main_l, Pane::main_l); });
    step("P_main_l", "frame",
         [&] { draw_frame_bands(w.P_main_l, PaneColumn::left, false, w.P_main_l.width(), H, set.frame_color); });
}

void P_main_r_Paint(f_pan& w, const ChartSettings& set) {
    bool shown = false;
    step("P_main_r", "place", [&] { shown = place(w, set, Pane::main_r, w.P_main_r); });
    if (!shown) return;
    ui::Canvas& c = w.P_main_r;
    const double W = c.width();
    const double H = c.height();
    step("P_main_r", "buttons", [&] {
        w.C_main.move(W - 400, H - 255);
        w.C_chgstk.move(W - 1000, H - 255);
    });
    step("P_main_r", "background", [&] { load_background(c, Pane::main_r); });
    step("P_main_r", "labels", [&] {
        const double Hm = row_top(set, 2) - row_top(set, 1);
        w.L_stk_num.set_top(Hm - 2183);
        w.L_eps.set_top(Hm - 1943);
        w.L_mon_incm.set_top(Hm - 1703);
        w.L_net_val.set_top(Hm - 1463);
        w.L_f_rate.set_top(Hm - 983);
        w.L_ips.set_top(Hm - 1223);
        w.L_mao.set_top(Hm - 1063);
    });
    step("P_main_r", "frame", [&] { draw_frame_bands(c, PaneColumn::right, false, W, H, set.frame_color); });
    step("P_main_r", "stop-loss and program controls", [&] {
        w.L_t6.set_top(H - 3100);
        w.Cb_t6.set_top(H - 3150);
        w.C_prg1_t.set_top(H - 2755);
        w.C_prg1.set_top(H - 2755);
        w.C_prg1_s.set_top(H - 2500);
        w.C_prg1_c.set_top(H - 2500);
    });
    step("P_main_r", "separators", [&] {
        if (set.pq_on != 0) return;
        const int fc = set.frame_color;
        band(c, 40, H - 2300, 1900, H - 2250, ui::colors::gray);
        band(c, 0, H - 2300, 1900, H - 2280, fc);
        band(c, 40, H - 750, 1900, H - 700, ui::colors::gray);
        band(c, 0, H - 750, 1900, H - 730, fc);
    });
    step("P_main_r", "tips", [&] {
        // The first two lines stand between the separator and the 換股
        // button, the third beside the button (their font is a size
        // smaller than the panel's other texts).
        w.L_tip[0].set_top(H - 700);
        w.L_tip[1].set_top(H - 490);
        w.L_tip[2].set_top(H - 230);
        // The third line ends before the 換股 button beside it.
        w.L_tip[2].set_width(std::max(0.0, w.C_chgstk.left() - w.L_tip[2].left() - 30));
    });
}

namespace {

void paint_main_pane(f_pan& w, ChartState& s) {
    ui::Canvas& c = w.P_main_m;
    bool shown = false;
    step("P_main_m", "place", [&] { shown = place(w, s, Pane::main_m, c); });
    if (!shown) return;
    const double W = c.width();
    const double H = row_top(s, 2) - row_top(s, 1);
    step("P_main_m", "cross-hair", [&] {
        w.Ln_h[0].set_line(50, -80, W, -80);
        w.Ln_v[0].set_line(-80, 60, -80, H);
    });
    if (s.info_on == -1) {
        step("P_main_m", "information panel", [&] {
            w.P_info.set_height(std::max(0.0, H - 100));
            band(w.P_info, 0, 0, 2000, 240, static_cast<ui::Color>(s.info_colors[0]));
        });
    }
    step("P_main_m", "side button", [&] {
        // No room above the sub-panes: the button keeps its height.
        const int h = row_top(s, 3) - 4650;
        if (h >= 0) w.C_tmp_stk.set_height(h);
    });
    // Without its background file the pane is cleared: a drawing never
    // shows through the next.
    step("P_main_m", "background", [&] {
        if (!load_background(c, Pane::main_m)) c.cls();
    });
    step("P_main_m", "frame", [&] { draw_frame_bands(c, PaneColumn::middle, false, W, c.height(), s.frame_color); });
    step("P_main_m", "draw_main_chart", [&] {
        // Every drawing starts with the pen and font style the window gave
        // the pane: an overlay that ends early leaves its colour and bold on
        // the pane, and the grid's built-in colour and every text drawn
        // after would otherwise be those of the drawing before.
        c.set_fore_color(ui::colors::button_text);
        c.set_font_bold(false);
        double bw = s.bar_width;
        draw_main_chart(w, s, bw);
    });
    if (s.pq_on == -1) {
        step("P_main_m", "range marks", [&] {
            s.range_mark_x[1] = -80;
            s.range_mark_x[2] = -100;
        });
        P_main_r_Paint(w, s);
    }
}

bool g_main_repaint_queued = false;

}  // namespace

void P_main_m_Paint(f_pan& w, ChartState& s) {
    paint_main_pane(w, s);
    if (!take_main_chart_request()) return;
    // A drawing asked for during this one: the pane once more, from its
    // background. Asked for again during that: once more after the events
    // waiting now, so a drawing that always asks for another cannot hold the
    // window.
    paint_main_pane(w, s);
    if (!take_main_chart_request() || g_main_repaint_queued) return;
    g_main_repaint_queued = true;
    ui::run_later([&s] {
        g_main_repaint_queued = false;
        if (auto* f = dynamic_cast<f_pan*>(ui::find_form("f_pan"))) {
            hold_drawn_rows(*f, s);
            P_main_m_Paint(*f, s);
        }
    });
}

void P_mid_Paint(f_pan& w, const ChartSettings& set) {
    bool shown = false;
    step("P_mid", "place", [&] { shown = place(w, set, Pane::mid, w.P_mid); });
    if (!shown) return;
    const auto& sh = app::shell();
    const double E = sh.frame_w - sh.side_panel_w;
    step("P_mid", "title strip", [&] { w.P_top.set_width(E - 375); });
    // The side column stands from where the side panel begins.
    step("P_mid", "side column", [&] {
        place_online_panel(w);
        w.C_tmp_stk.set_left(E - 375);
        w.VScroll1.set_left(E - 375);
    });
    step("P_mid", "button column", [&] {
        place_button_column(w, E + 60);
        place_mode_buttons(w, E + 900);
        // The tool switches stand in a third column, clear of the quote grid below.
        place_tool_buttons(w, E + 1800, 400);
    });
}

void place_button_column(f_pan& w, double left) {
    // Rows of one button, or of two side by side 400 twips apart, each row
    // 260 twips below the one above; a gap of 100 twips between the groups.
    const std::vector<std::vector<ui::CommandButton*>> rows = {
        {&w.C_day},
        {&w.C_week},
        {&w.C_month},
        {&w.C_minuate},
        {&w.C_rev},
        {},
        {&w.C_prev, &w.C_next},
        {&w.C_add, &w.C_sub},
        {},
        {&w.C_top, &w.C_bb},
        {&w.C_ff, &w.C_last},
        {},
        {&w.C_online, &w.C_loop},
        {&w.C_color},
        {&w.C_tec_setup},
        {&w.C_wall},
    };
    double top = 400;
    for (const auto& row : rows) {
        if (row.empty()) {
            top += 100;
            continue;
        }
        for (std::size_t k = 0; k < row.size(); ++k) row[k]->move(left + 400.0 * double(k), top);
        top += 260;
    }
    // The sub-pane count (up, count, down) under the column: left where the
    // window first stood, it would cover the sub-panes' legends.
    top += 100;
    w.C_tec_add.move(left, top);
    w.T_tec_num.move(left, top + 255);
    w.C_tec_sub.move(left, top + 555);
}

void P_d_l_Paint(f_pan& w, const ChartSettings& set, int k) {
    if (k < 1 || k > 4) return;
    const char* name = sub_name(k, 0);
    ui::Canvas& c = sub_canvas(w, k, 0);
    bool shown = false;
    step(name, "place", [&] { shown = place(w, set, sub_pane(k, 0), c); });
    if (!shown) return;
    const double H = c.height();
    // Without its background file the panel is cleared: the titles and
    // reference values of a drawing never show through the next.
    step(name, "background", [&] {
        if (!load_background(c, sub_pane(k, 0))) c.cls();
    });
    step(name, "frame", [&] { draw_frame_bands(c, PaneColumn::left, true, c.width(), H, set.frame_color); });
    if (k == 1) {
        step(name, "scroll bar", [&] {
            const double top = row_top(set, 3);
            w.VScroll1.set_top(top);
            w.VScroll1.set_height(std::max(0.0, app::shell().pan_area_h - top));
        });
    }
    if (k <= 3 && w.script_chart_flags[static_cast<std::size_t>(k)] > 0) {
        step(name, "program title", [&] {
            const auto& desk = set.desk_setup;
            const double y = common::round_even(H / 2 - 200);
            const auto color = static_cast<ui::Color>(common::val(desk[desk::sub_title_text]));
            const std::string& font_item = desk[desk::chinese_title_font];
            const std::string font = font_item.size() > 1 ? font_item.substr(1, 30) : std::string{};
            c.set_fore_color(color);
            if (!font.empty()) c.set_font_name(font);
            c.set_font_bold(false);
            c.set_font_size(16);
            c.set_current_x(120);
            c.set_current_y(y);
            c.print(w.script_pane_texts[static_cast<std::size_t>(k)]);
            c.set_font_size(9);
        });
    }
}

void P_d_m_Paint(f_pan& w, ChartState& s, int k) {
    if (k < 1 || k > 4) return;
    const char* name = sub_name(k, 1);
    ui::Canvas& c = sub_canvas(w, k, 1);
    bool shown = false;
    step(name, "place", [&] { shown = place(w, s, sub_pane(k, 1), c); });
    if (!shown) return;
    const double H = c.height();
    step(name, "cross-hair", [&] {
        w.Ln_h[k].set_line(50, -80, w.P_main_m.width(), -80);
        w.Ln_v[k].set_line(-80, 60, -80, H);
    });
    // Without its background file the pane is cleared, as the main pane is.
    step(name, "background", [&] {
        if (!load_background(c, sub_pane(k, 1))) c.cls();
    });
    const SubPaneContent& content = sub_pane_content();
    if (sub_pane_shows_program(w, k)) {
        step(name, "draw_prg_marks", [&] {
            if (content.draw_prg_marks) content.draw_prg_marks(w, s, k);
        });
        step(name, "show_prg_values", [&] {
            if (content.show_prg_values) content.show_prg_values(w, s, k);
        });
        P_d_l_Paint(w, s, k);
    } else {
        step(name, "draw_tec_pane", [&] {
            if (content.draw_tec_pane) content.draw_tec_pane(w, s, k);
            else draw_tec_pane(w, s, k);
        });
        step(name, "show_tec_legend", [&] {
            if (content.show_tec_legend) content.show_tec_legend(w, s, k);
            else show_tec_legend(w, s, k);
        });
    }
    step(name, "frame", [&] { draw_frame_bands(c, PaneColumn::middle, true, c.width(), H, s.frame_color); });
}

void P_d_r_Paint(f_pan& w, const ChartSettings& set, int k) {
    if (k < 1 || k > 4) return;
    const char* name = sub_name(k, 2);
    ui::Canvas& c = sub_canvas(w, k, 2);
    bool shown = false;
    step(name, "place", [&] { shown = place(w, set, sub_pane(k, 2), c); });
    if (!shown) return;
    const double W = c.width();
    const double H = c.height();
    step(name, "button", [&] { sub_button(w, k).move(W - 400, H - 255); });
    step(name, "background", [&] { load_background(c, sub_pane(k, 2)); });
    step(name, "frame", [&] { draw_frame_bands(c, PaneColumn::right, true, W, H, set.frame_color); });
}

void P_comp_Paint(f_pan& w, const ChartSettings& set, int column) {
    static constexpr Pane kPanes[3] = {Pane::comp_l, Pane::comp_m, Pane::comp_r};
    ui::Canvas* canvases[3] = {&w.P_comp_l, &w.P_comp_m, &w.P_comp_r};
    if (column < 0 || column > 2) return;
    step("P_comp", "place", [&] { place(w, set, kPanes[column], *canvases[column]); });
}

void wire_pane_painters(f_pan& w, ChartState& s) {
    const auto wire = [&w, &s](ui::Canvas& c, std::function<void()> handler) {
        c.on_paint = [&w, &s, handler = std::move(handler)] { run_pane_repaint(w, s, handler); };
    };
    wire(w.P_back, [&w, &s] { P_back_Paint(w, s, s); });
    wire(w.P_top, [&w, &s] { P_top_Paint(w, s); });
    wire(w.P_main_l, [&w, &s] { P_main_l_Paint(w, s); });
    wire(w.P_main_m, [&w, &s] { P_main_m_Paint(w, s); });
    wire(w.P_main_r, [&w, &s] { P_main_r_Paint(w, s); });
    wire(w.P_mid, [&w, &s] { P_mid_Paint(w, s); });
    for (int k = 1; k <= 4; ++k) {
        wire(sub_canvas(w, k, 0), [&w, &s, k] { P_d_l_Paint(w, s, k); });
        wire(sub_canvas(w, k, 1), [&w, &s, k] { P_d_m_Paint(w, s, k); });
        wire(sub_canvas(w, k, 2), [&w, &s, k] { P_d_r_Paint(w, s, k); });
    }
    for (int column = 0; column < 3; ++column) {
        ui::Canvas* strip[3] = {&w.P_comp_l, &w.P_comp_m, &w.P_comp_r};
        wire(*strip[column], [&w, &s, column] { P_comp_Paint(w, s, column); });
    }
}

}  // namespace chart
