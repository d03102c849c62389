#include "chart/notes/program_overlay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "chart/chart_state.h"
#include "chart/kept_check.h"
#include "chart/render/main_legend.h"
#include "chart/render/pane_paint.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "chart/tools/pane_mouse.h"
#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "common/stock_list.h"
#include "common/strings.h"
#include "data/db/folders.h"
#include "ui/canvas.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/palette.h"

namespace chart {

namespace {

using Object = std::array<double, 8>;

constexpr int kLine = 210, kStepLine = 212, kText = 215, kBox = 219;

std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int whole(double v) { return static_cast<int>(common::round_even(v)); }

ui::Color color_of(double v) {
    return static_cast<ui::Color>(static_cast<std::uint32_t>(static_cast<std::int32_t>(v)));
}

ui::DrawStyle style_of(double v) {
    const int code = whole(v);
    return code >= 0 && code <= 6 ? static_cast<ui::DrawStyle>(code) : ui::DrawStyle::solid;
}

void set_pen(ui::Canvas& c, double width, double style) {
    c.set_draw_width(std::max(1, whole(width)));
    c.set_draw_style(style_of(style));
}

void reset_pen(ui::Canvas& c) {
    c.set_draw_width(1);
    c.set_draw_style(ui::DrawStyle::solid);
}

const std::string& aux_text(const ChartWork& s, double index) {
    static const std::string none;
    const int i = whole(index);
    if (i < 0 || i > kMaxProgramTexts || i >= static_cast<int>(s.draw_obj_aux.size())) return none;
    return s.draw_obj_aux[static_cast<std::size_t>(i)];
}

// The objects of pane k to draw: what the run counted, within what it stored.
int object_count(const f_pan& w, const ChartWork& s, int k) {
    const int flags = w.script_chart_flags[static_cast<std::size_t>(k)];
    const int stored = static_cast<int>(s.draw_obj_buf[static_cast<std::size_t>(k)].size());
    return std::clamp(std::min(flags, stored), 0, kMaxProgramObjects);
}

// The first marker of each date.
std::unordered_map<long long, int> markers_by_date(const ChartWork& s) {
    std::unordered_map<long long, int> first;
    const int n = std::min({s.sig_count, static_cast<int>(s.sig_dates.size()), kMaxProgramMarkers});
    for (int i = 1; i <= n; ++i)
        first.emplace(std::llround(common::val(s.sig_dates[static_cast<std::size_t>(i - 1)])), i);
    return first;
}

std::string view_key(const ChartView& s, const f_pan& w, const std::string& code) {
    const ProgramRunInputs in = program_run_inputs(s);
    const ProgramGeometry g = program_geometry(s, w);
    const ProgramHost& host = program_host();
    std::string key = code + "|" + std::to_string(in.run_bar_count) + "|" + in.run_end_date + "|" +
                      std::to_string(in.run_period) + "|" + std::to_string(host.stamp ? host.stamp() : 0);
    for (float v : {g.chart_bar_w, g.chart_bar_span, g.chart_prc_scale, g.chart_base_prc, g.chart_main_h,
                    g.chart_main_w, g.chart_pane_h, g.chart_right_blank})
        key += "|" + std::to_string(v);
    // The newest shown bar, which the online feed may change.
    if (s.end_bar >= 0 && s.end_bar < s.disp_series.rows())
        for (int c : {col::open, col::high, col::low, col::close, col::volume})
            key += "|" + std::to_string(s.disp_series(s.end_bar, c));
    return key;
}

std::string program_code() { return common::left_chars(common::stock_list().stk_list[0], 4); }

// The chosen file as the caption of C_prg1: its path inside the data folder,
// at most 50 characters.
std::string program_caption(const std::string& path) {
    std::string shown = path;
    if (db::folders().is_set()) {
        const std::string folder = db::folders().native_data.string() + "/";
        if (shown.starts_with(folder)) shown = shown.substr(folder.size());
    }
    return common::left_chars(shown, 50);
}

// The program's values of the main pane at the run's last bar.
void show_main_values(f_pan& w, const ChartWork& s) {
    for (int i = 0; i <= 2; ++i) {
        if (auto text = program_value_caption(s, i, 0)) {
            ui::Label& label = w.L_main_data[5 + i];
            label.set_fore_color(static_cast<ui::Color>(s.show_val_colors[static_cast<std::size_t>(i)]));
            label.set_caption(*text);
        }
    }
}

// What the last run left, on the main pane and its legend; the sub-panes
// holding objects are repainted when `repaint_sub_panes`.
void draw_program_output(f_pan& w, ChartState& s, bool repaint_sub_panes) {
    const ChartView& view = s;
    const ChartWork& work = s;
    apply_prg(w, view, work, view.main_scale, view.main_base);
    if (w.script_chart_flags[0] > 0) show_main_values(w, work);
    if (!repaint_sub_panes) return;
    for (int n = 1; n <= 3; ++n)
        if (w.script_chart_flags[static_cast<std::size_t>(n)] > 0) P_d_m_Paint(w, s, n);
}

// Runs the program over the view `key` describes and draws what it left.
void run_program(f_pan& w, ChartState& s, const std::string& code, std::string key) {
    const ChartView& view = s;
    ChartWork& work = s;
    w.Timer_prg.set_enabled(false);
    work.prg_run_key = std::move(key);
    work.prg_run_ms = now_ms();
    program_host().run(code, program_run_inputs(view), program_geometry(view, w), w);
    draw_program_output(w, s, true);
}

// What a run of the program leaves: the result block, the panes' object
// counts and texts.
auto program_result(const f_pan& w, const ChartWork& s) {
    return std::make_tuple(s.show_val_names, KeptBits<decltype(s.show_vals)>{s.show_vals}, s.show_val_colors,
                           s.sig_count, s.sig_dates, s.sig_marks, s.sig_colors, s.draw_obj_buf, s.draw_obj_aux,
                           s.debug_texts, w.script_chart_flags, w.script_pane_texts);
}

// Under the check of kept work: the run kept for the view runs again and
// is held to what the last run left.
void check_kept_run(f_pan& w, ChartState& s, const std::string& code) {
    const auto kept = program_result(w, s);
    program_host().run(code, program_run_inputs(s), program_geometry(s, w), w);
    if (!(program_result(w, s) == kept)) kept_mismatch("the strategy program's run");
}

void set_toggle_off(f_pan& w, ChartWork& work) {
    work.prg_auto_on = 0;
    w.C_prg1_t.set_back_color(ui::colors::button_face);
}

}  // namespace

ProgramHost& program_host() {
    static ProgramHost host;
    return host;
}

bool program_platform_open() {
    const ProgramHost& h = program_host();
    return h.is_open && h.run && h.is_open();
}

ProgramRunInputs program_run_inputs(const ChartView& s) {
    ProgramRunInputs in;
    in.run_bar_count = s.end_bar - s.first_bar;
    if (s.period_mode == 2) in.run_bar_count *= 5;
    in.run_end_date = date_key_of_bar(s, s.end_bar);
    in.run_period = s.period_mode + 7;
    return in;
}

ProgramGeometry program_geometry(const ChartView& s, const f_pan& w) {
    ProgramGeometry g;
    g.chart_bar_w = s.bar_width;
    g.chart_bar_span = s.bar_width * 112 * s.x_scale;
    g.chart_bar_step = whole(s.bar_width * 112.0);
    g.chart_prc_scale = s.main_scale;
    g.chart_base_prc = s.main_base;
    g.chart_main_h = static_cast<float>(w.P_main_m.height());
    g.chart_main_w = static_cast<float>(w.P_main_m.width());
    g.chart_pane_h = static_cast<float>(w.P_d1_m.height());
    g.chart_right_blank = static_cast<float>(s.right_blank);
    return g;
}

void C_prg1_s_Click(f_pan& w, ChartWork& s) {
    common::DialogVars& d = common::dialog_vars();
    d.prg_dlg_path.clear();
    d.prg_dlg_mode = -1;
    if (ui::is_form_registered("F_save_patternA3")) ui::show_form_modal("F_save_patternA3");
    if (d.prg_dlg_path.empty()) return;
    w.C_prg1.set_caption(program_caption(d.prg_dlg_path));
    s.prg_path = d.prg_dlg_path;
    ProgramHost& host = program_host();
    if (!program_platform_open() && host.show_quietly) host.show_quietly();
    if (program_platform_open() && host.open_oda) host.open_oda();
}

void C_prg1_Click(f_pan& w, ChartState& s) {
    if (!program_platform_open()) {
        ui::message_box("尚未設定策略", ui::Buttons::ok, ui::Icon::none, ui::app_title());
        return;
    }
    const std::string code = program_code();
    run_program(w, s, code, view_key(s, w, code));
}

void C_prg1_t_Click(f_pan& w, ChartWork& s) {
    if (s.prg_auto_on == -1) {
        set_toggle_off(w, s);
    } else if (!s.prg_path.empty()) {
        s.prg_auto_on = -1;
        w.C_prg1_t.set_back_color(ui::colors::green);
    }
}

void C_prg1_c_Click(f_pan& w, ChartState& s) {
    s.prg_path.clear();
    w.C_prg1.set_caption("");
    set_toggle_off(w, s);
    w.Timer_prg.set_enabled(false);
    s.prg_run_key.clear();
    ProgramHost& host = program_host();
    if (program_platform_open() && host.new_oda) host.new_oda();
    w.script_chart_flags.fill(0);
    redraw_all(w, s);
}

void auto_apply_program(f_pan& w, ChartState& s) {
    const ChartView& view = s;
    if (s.prg_auto_on != -1 || !program_platform_open()) return;
    const std::string code = program_code();
    std::string key = view_key(view, w, code);
    if (key == s.prg_run_key) {
        if (check_kept()) check_kept_run(w, s, code);
        draw_program_output(w, s, false);
        return;
    }
    if (now_ms() - s.prg_run_ms < kProgramRunPause) {
        // A burst of drawings: run once they pause.
        w.Timer_prg.set_enabled(false);
        w.Timer_prg.set_interval(kProgramRunPause);
        w.Timer_prg.set_enabled(true);
        return;
    }
    run_program(w, s, code, std::move(key));
}

void Timer_prg_Timer(f_pan& w, ChartState& s) {
    const ChartWork& work = s;
    w.Timer_prg.set_enabled(false);
    if (work.prg_auto_on == -1 && program_platform_open()) C_prg1_Click(w, s);
}

void draw_program_object(ui::Canvas& c, const Object& o, const ChartWork& s, bool lines_own_pen,
                         std::optional<int> step) {
    const ui::Color color = color_of(o[7]);
    switch (whole(o[0])) {
    case kLine:
    case kStepLine:
        if (lines_own_pen) set_pen(c, o[5], o[6]);
        if (whole(o[0]) == kStepLine && step) {
            c.line(o[1], o[2], o[1] + *step, o[2], color);
            c.line(o[1], o[2], o[1], o[4], color);
            c.line(o[3], o[4], o[3] + *step, o[4], color);
        } else {
            c.line(o[1], o[2], o[3], o[4], color);
        }
        if (lines_own_pen) reset_pen(c);
        break;
    case kBox:
        if (whole(o[5]) == 1) c.filled_box(o[1], o[2], o[3], o[4], color);
        else c.box(o[1], o[2], o[3], o[4], color);
        break;
    case kText: {
        const ui::FontSpec kept = c.font();
        c.set_font_size(o[3]);
        c.set_font_bold(whole(o[4]) == 1);
        c.set_font_name(aux_text(s, o[5]));
        c.set_fore_color(color);
        c.pset(o[1], o[2]);
        c.print(aux_text(s, o[6]));
        c.set_font_size(whole(kept.size));
        c.set_font_bold(kept.bold);
        c.set_font_name(kept.name);
        c.set_font_italic(false);
        break;
    }
    default: break;
    }
}

void apply_prg(f_pan& w, const ChartView& s, const ChartWork& work, float scale, float base) {
    ui::Canvas& c = w.P_main_m;
    const double W = c.width(), H = c.height();
    const auto y = [&](double p) { return H - (p - base) * scale; };
    const std::unordered_map<long long, int> first = markers_by_date(work);
    const int last = std::min(s.end_bar, s.disp_series.rows() - 1);
    for (int a = std::max(s.first_bar, 0); a <= last && !first.empty(); ++a) {
        const auto found = first.find(std::llround(s.disp_series(a, col::date)));
        if (found == first.end()) continue;
        const auto i = static_cast<std::size_t>(found->second - 1);
        const double x = W - 80 - (s.end_bar + s.right_blank - a + 1) * s.bar_width * 112.0;
        const ui::Color color = i < work.sig_colors.size() ? color_of(work.sig_colors[i]) : ui::colors::black;
        const std::string mark = i < work.sig_marks.size() ? work.sig_marks[i] : std::string();
        c.set_fore_color(color);
        if (common::left_chars(mark, 1) == "U") c.pset(x - 40, y(s.disp_series(a, col::high)) - 300, color);
        else c.pset(x - 40, y(s.disp_series(a, col::low)) + 250, color);
        c.print(common::mid_chars(mark, 2, 1));
    }
    const int n = object_count(w, work, 0);
    for (int b = 0; b < n; ++b)
        draw_program_object(c, work.draw_obj_buf[0][static_cast<std::size_t>(b)], work, true, std::nullopt);
}

void draw_prg_marks(f_pan& w, const ChartView& view, const ChartWork& s, int n) {
    if (n < 1 || n > 3) return;
    ui::Canvas& c = n == 1 ? w.P_d1_m : n == 2 ? w.P_d2_m : w.P_d3_m;
    const int step = whole(view.bar_width * 112.0);
    const int count = object_count(w, s, n);
    const auto& objects = s.draw_obj_buf[static_cast<std::size_t>(n)];
    // One pen for all lines of the pane: the first object's, when it is a line.
    if (count > 0 && (whole(objects[0][0]) == kLine || whole(objects[0][0]) == kStepLine))
        set_pen(c, objects[0][5], objects[0][6]);
    for (int b = 0; b < count; ++b) draw_program_object(c, objects[static_cast<std::size_t>(b)], s, false, step);
    reset_pen(c);
}

}  // namespace chart
