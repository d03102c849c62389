#include "strategy/platform/chart_link.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "chart/chart_access.h"
#include "strategy/platform/platform_window.h"
#include "ui/form.h"

namespace strategy::platform {

namespace {

Multi6Platform* loaded_platform() {
    auto* p = dynamic_cast<Multi6Platform*>(ui::find_form("F_multi6"));
    return p != nullptr && p->m6_open == -1 ? p : nullptr;
}

}  // namespace

ChartGeometry chart_geometry_of(const chart::ProgramGeometry& g) {
    ChartGeometry out;
    out.chart_bar_w = g.chart_bar_w;
    out.chart_prc_scale = g.chart_prc_scale;
    out.chart_bottom_prc = g.chart_base_prc;
    out.chart_main_h = g.chart_main_h;
    out.chart_main_w = g.chart_main_w;
    out.chart_pane_h = g.chart_pane_h;
    out.chart_right_gap = static_cast<int>(g.chart_right_blank);
    out.chart_bar_span = g.chart_bar_span;
    return out;
}

void fill_chart_result(const RunBlock& b, chart::f_pan& w) {
    const auto n = static_cast<std::ptrdiff_t>(std::clamp(b.sig_count, 0, kMaxMarkers));
    chart::ProgramResult r;
    r.sig_dates.assign(b.sig_dates.begin() + 1, b.sig_dates.begin() + 1 + n);
    r.sig_marks.assign(b.sig_marks.begin() + 1, b.sig_marks.begin() + 1 + n);
    r.sig_colors.assign(b.sig_colors.begin() + 1, b.sig_colors.begin() + 1 + n);
    const DrawingBlock& d = b.drawing;
    r.show_val_names = d.show_val_names;
    r.show_vals = d.show_vals;
    r.show_val_colors = d.show_val_colors;
    r.draw_obj_buf = d.draw_obj_buf;
    r.pane_texts = d.script_pane_texts;
    r.debug_texts = b.debug_texts;
    r.draw_obj_aux.assign(1, std::string());
    r.draw_obj_aux.insert(r.draw_obj_aux.end(), d.draw_obj_aux.begin(), d.draw_obj_aux.end());
    chart::show_program_result(std::move(r), w);
}

void clear_chart_result(chart::f_pan& w) { chart::clear_program_result(w); }

void register_chart_host() {
    chart::ProgramHost& h = chart::program_host();
    h.is_open = [] { return loaded_platform() != nullptr; };
    h.show_quietly = [] {
        Multi6Platform::request_quiet_start();
        ui::show_form("F_multi6");
    };
    h.open_oda = [] {
        if (Multi6Platform* p = loaded_platform()) p->open_oda();
    };
    h.new_oda = [] {
        if (Multi6Platform* p = loaded_platform()) p->new_oda();
    };
    h.stamp = []() -> std::uint64_t {
        Multi6Platform* p = loaded_platform();
        return p == nullptr ? 0 : program_stamp(p->state.program);
    };
    h.run = [](const std::string& code, const chart::ProgramRunInputs& in, const chart::ProgramGeometry& g,
               chart::f_pan& w) {
        if (Multi6Platform* p = loaded_platform()) p->run_for_chart(code, in, g, w);
    };
}

}  // namespace strategy::platform
