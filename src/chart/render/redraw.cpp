// The repaint sequences. Each painter runs on its own: a painter that fails
// is reported (pane_paint.h) and the sequence goes on. A sequence asked for
// while one runs (by code that a painter calls) is not nested: it is noted
// and runs once after the current one; several such requests make one run,
// and a pending redraw_all covers a pending repaint_tec_panes.

#include "chart/render/redraw.h"

#include <algorithm>
#include <array>
#include <utility>

#include "chart/chart_state.h"
#include "chart/osc/osc_panes.h"
#include "chart/render/pane_paint.h"
#include "chart/render/panes.h"
#include "chart/render/view.h"
#include "chart/shell/f_pan.h"
#include "chart/trend/chip_pane.h"
#include "chart/trend/stock_rows.h"
#include "platform/lookup_scope.h"
#include "ui/canvas.h"
#include "ui/form.h"

namespace chart {

namespace {

enum Sequence { seq_paint_all = 0, seq_redraw_all = 1, seq_tec = 2 };

bool g_running = false;
bool g_pending[3] = {false, false, false};
std::function<void(const std::string&)> g_trace;

template <class Fn>
void step(const std::string& name, Fn&& fn) {
    paint_step(name, [&] {
        if (g_trace) g_trace(name);
        fn();
    });
}

void sub_pane_steps(f_pan& w, ChartState& s) {
    for (int k = 1; k <= 4; ++k) step("P_d" + std::to_string(k) + "_l_Paint", [&] { P_d_l_Paint(w, s, k); });
    for (int k = 1; k <= 4; ++k) step("P_d" + std::to_string(k) + "_m_Paint", [&] { P_d_m_Paint(w, s, k); });
}

void run_redraw_all(f_pan& w, ChartState& s) {
    step("P_main_l_Paint", [&] { P_main_l_Paint(w, s); });
    step("P_mid.cls", [&] { w.P_mid.cls(); });
    step("P_main_m_Paint", [&] { P_main_m_Paint(w, s); });
    sub_pane_steps(w, s);
    step("cross_hair", [&] {
        for (auto& l : w.Ln_v) {
            l.set_x1(s.cross_x);
            l.set_x2(s.cross_x);
        }
        for (std::size_t k = 0; k < 5; ++k) {
            w.Ln_h[k].set_y1(s.cross_y[k]);
            w.Ln_h[k].set_y2(s.cross_y[k]);
        }
    });
    step("legend", [&] {
        for (int i = 5; i <= 7; ++i) w.L_main_data[i].set_caption("");
    });
}

void run_paint_all(f_pan& w, ChartState& s) {
    step("P_mid_Paint", [&] { P_mid_Paint(w, s); });
    step("P_main_l_Paint", [&] { P_main_l_Paint(w, s); });
    for (int k = 1; k <= 4; ++k) step("P_d" + std::to_string(k) + "_l_Paint", [&] { P_d_l_Paint(w, s, k); });
    step("P_main_m_Paint", [&] { P_main_m_Paint(w, s); });
    for (int k = 1; k <= 4; ++k) step("P_d" + std::to_string(k) + "_m_Paint", [&] { P_d_m_Paint(w, s, k); });
    step("P_main_r_Paint", [&] { P_main_r_Paint(w, s); });
    for (int k = 1; k <= 4; ++k) step("P_d" + std::to_string(k) + "_r_Paint", [&] { P_d_r_Paint(w, s, k); });
}

// A pane placed as its painter places it: kept drawn first, so that showing
// it does not ask for its repaint.
void place_step(f_pan& w, ChartState& s, const std::string& name, ui::Canvas& c, Pane pane) {
    step(name + ".place", [&] {
        c.set_auto_redraw(true);
        place_pane(w, s, pane);
    });
}

void run_place_panes(f_pan& w, ChartState& s) {
    place_step(w, s, "P_mid", w.P_mid, Pane::mid);
    place_step(w, s, "P_main_l", w.P_main_l, Pane::main_l);
    const std::array<ui::Canvas*, 15> panes = background_panes(w);
    for (int k = 1; k <= 4; ++k)
        place_step(w, s, "P_d" + std::to_string(k) + "_l", *panes[std::size_t(3 * k)], sub_pane(k, 0));
    place_step(w, s, "P_main_m", w.P_main_m, Pane::main_m);
    for (int k = 1; k <= 4; ++k)
        place_step(w, s, "P_d" + std::to_string(k) + "_m", *panes[std::size_t(3 * k + 1)], sub_pane(k, 1));
    place_step(w, s, "P_main_r", w.P_main_r, Pane::main_r);
    for (int k = 1; k <= 4; ++k)
        place_step(w, s, "P_d" + std::to_string(k) + "_r", *panes[std::size_t(3 * k + 2)], sub_pane(k, 2));
}

// Whether one of the four sub-panes lists the chip pane (osc/osc_panes.cpp),
// whatever draws in it now: its rows are held all the same.
bool chip_pane_listed(f_pan& w, const ChartState& s) {
    const int listed = std::min(s.tec_count, static_cast<int>(s.tec_list_no.size()) - 1);
    for (int p = 1; p <= 4; ++p) {
        const int pos = w.VScroll1.value() + p - 1;
        if (pos >= 1 && pos <= listed && s.tec_list_no[static_cast<std::size_t>(pos)] == tec::chip) return true;
    }
    return false;
}

void run(f_pan& w, ChartState& s, Sequence seq) {
    hold_drawn_rows(w, s);
    switch (seq) {
    case seq_paint_all: run_paint_all(w, s); break;
    case seq_redraw_all: run_redraw_all(w, s); break;
    case seq_tec: sub_pane_steps(w, s); break;
    }
}

// Runs work as a sequence: sequences asked for meanwhile wait for its end
// and then run, each once. The folders and settings files a sequence looks
// up stay as they are within it: each is looked for once a sequence.
template <class Fn>
void run_guarded(f_pan& w, ChartState& s, Fn&& work) {
    const platform::LookupScope lookups;
    g_running = true;
    struct Reset {
        ~Reset() {
            g_running = false;
            g_pending[0] = g_pending[1] = g_pending[2] = false;
        }
    } reset;
    work();
    for (;;) {
        Sequence next;
        if (g_pending[seq_paint_all]) next = seq_paint_all;
        else if (g_pending[seq_redraw_all]) next = seq_redraw_all;
        else if (g_pending[seq_tec]) next = seq_tec;
        else break;
        g_pending[next] = false;
        if (next == seq_redraw_all) g_pending[seq_tec] = false;
        run(w, s, next);
    }
}

void request(f_pan& w, ChartState& s, Sequence seq) {
    if (g_running) {
        g_pending[seq] = true;
        return;
    }
    run_guarded(w, s, [&] { run(w, s, seq); });
}

}  // namespace

void set_redraw_trace(std::function<void(const std::string&)> trace) { g_trace = std::move(trace); }

bool redraw_running() { return g_running; }

void drawing_step(const std::string& name, const std::function<void()>& draw) { step(name, draw); }

void run_pane_repaint(f_pan& w, ChartState& s, const std::function<void()>& handler) {
    hold_drawn_rows(w, s);
    if (g_running) {
        handler();
        return;
    }
    run_guarded(w, s, handler);
}

void hold_drawn_rows(f_pan& w, ChartState& s) {
    // The main pane as its painter will place it, or as it stands when that is wider.
    const double width = std::max(pane_place(s, Pane::main_m).rect.width, w.P_main_m.scale_width());
    const DrawnBars bars = drawn_bars(s, width, s.bar_width);
    hold_view_rows(s.stock_rows, s, bars.first, bars.end);  // keeps a failure for the drawings
    if (chip_pane_listed(w, s))
        paint_step("hold_chip_pane_rows", [&] { hold_chip_pane_rows(s, bars.first, bars.end); });
}

void redraw_all(f_pan& w, ChartState& s) { request(w, s, seq_redraw_all); }

void repaint_tec_panes(f_pan& w, ChartState& s) { request(w, s, seq_tec); }

void paint_all(f_pan& w, ChartState& s) { request(w, s, seq_paint_all); }

void place_panes(f_pan& w, ChartState& s) {
    if (g_running) {
        run_place_panes(w, s);
        return;
    }
    run_guarded(w, s, [&] { run_place_panes(w, s); });
}

void close_min_form(f_pan&) {
    // A chooser that is not open has nothing to close (opening it hidden to
    // close it again would change nothing).
    if (ui::Form* f = ui::find_form("F_minuate")) {
        f->set_topmost(false);
        f->unload();
    }
}

}  // namespace chart
