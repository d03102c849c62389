#include "strategy/platform/chart_link.h"

#include <algorithm>
#include <cstddef>
#include <functional>

#include "chart/chart_state.h"
#include "chart/shell/f_pan.h"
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

void fill_chart_result(const RunBlock& b, chart::ChartState& s, chart::f_pan& w) {
    const auto n = static_cast<std::size_t>(std::clamp(b.sig_count, 0, kMaxMarkers));
    s.sig_count = static_cast<int>(n);
    s.sig_dates.assign(b.sig_dates.begin() + 1, b.sig_dates.begin() + 1 + static_cast<std::ptrdiff_t>(n));
    s.sig_marks.assign(b.sig_marks.begin() + 1, b.sig_marks.begin() + 1 + static_cast<std::ptrdiff_t>(n));
    s.sig_colors.assign(b.sig_colors.begin() + 1, b.sig_colors.begin() + 1 + static_cast<std::ptrdiff_t>(n));
    const DrawingBlock& d = b.drawing;
    s.show_val_names = d.show_val_names;
    s.show_vals = d.show_vals;
    s.show_val_colors = d.show_val_colors;
    for (std::size_t k = 0; k < kPanes; ++k) {
        s.draw_obj_buf[k] = d.draw_obj_buf[k];
        w.script_chart_flags[k] = static_cast<int>(d.draw_obj_buf[k].size());
        w.script_pane_texts[k] = d.script_pane_texts[k];
    }
    s.debug_texts = b.debug_texts;
    s.draw_obj_aux.assign(1, std::string());
    s.draw_obj_aux.insert(s.draw_obj_aux.end(), d.draw_obj_aux.begin(), d.draw_obj_aux.end());
}

void clear_chart_result(chart::ChartState& s, chart::f_pan& w) {
    s.sig_count = 0;
    s.sig_dates.clear();
    s.sig_marks.clear();
    s.sig_colors.clear();
    for (auto& name : s.show_val_names) name.clear();
    for (auto& objects : s.draw_obj_buf) objects.clear();
    s.draw_obj_aux.clear();
    s.debug_texts.clear();
    w.script_chart_flags.fill(0);
}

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
