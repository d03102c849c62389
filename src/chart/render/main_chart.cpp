#include "chart/render/main_chart.h"

#include <QWidget>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chart/chart_state.h"
#include "chart/frame_marks.h"
#include "chart/notes/program_overlay.h"
#include "chart/overlay/overlay_table.h"
#include "chart/overlay/price_levels.h"
#include "chart/render/chart_helpers.h"
#include "chart/render/index_monitor.h"
#include "chart/render/main_legend.h"
#include "chart/render/main_signals.h"
#include "chart/render/overlay_hooks.h"
#include "chart/render/pane_paint.h"
#include "chart/render/panes.h"
#include "chart/render/readouts.h"
#include "chart/render/view.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/saved_files.h"
#include "chart/strategy_marks/exit_walks.h"
#include "chart/tools/display_modes.h"
#include "chart/trend/stock_rows.h"
#include "chart/tools/rubber_lines.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "data/db/folders.h"
#include "indicators/chart_math.h"
#include "platform/paths.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/timer.h"
#include "ui/palette.h"

namespace chart {

namespace {

bool g_drawing = false;
bool g_pending = false;
std::function<void(const std::string&)> g_trace;

void trace(const char* what) {
    if (g_trace) g_trace(what);
}

// chip_alarm.inf is recreated with its default colour when missing; its
// value is not used by the drawing. A folder that takes no writes (a disc,
// a locked stick: the start-up told it) is left without it.
void ensure_chip_alarm() {
    const auto file = data_file("chip_alarm.inf");
    if (file.empty()) return;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return;
    if (db::folder_writes(file.parent_path()) != db::FolderWrites::allowed) return;
    common::write_lines(file.string(), {"16763647"});
}

// The characters of a UTF-8 text, one string each.
std::vector<std::string> utf8_chars(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        n = std::min(n, text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// A plain number as the chart prints it ("12.5", "3").
std::string plain_number(float v) {
    char buf[32];
    return std::string(buf,
                       std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::general, 6).ptr);
}

// The filled boxes and lines drawn on a pane, handed to it in runs:
// Canvas::figures draws and records each exactly as filled_box or line
// would, in order. Anything else that draws on the pane takes it through
// pane(), which first draws what is pending; so does the end of the run,
// also when a failure ends the drawing.
class PaneFigures {
public:
    explicit PaneFigures(ui::Canvas& pane, std::size_t expected = 0) : pane_(pane) { run_.reserve(expected); }
    PaneFigures(const PaneFigures&) = delete;
    PaneFigures& operator=(const PaneFigures&) = delete;
    ~PaneFigures() {
        try {
            flush();
        } catch (...) {
            // Unwinding from a failure: the failure goes on.
        }
    }

    void box(double x1, double y1, double x2, double y2, ui::Color c) { run_.push_back({x1, y1, x2, y2, c, true}); }
    void line(double x1, double y1, double x2, double y2, ui::Color c) { run_.push_back({x1, y1, x2, y2, c, false}); }
    ui::Canvas& pane() {
        flush();
        return pane_;
    }
    void flush() {
        if (run_.empty()) return;
        pane_.figures(run_);
        run_.clear();
    }

private:
    ui::Canvas& pane_;
    std::vector<ui::Canvas::Figure> run_;
};

// The candlestick of one bar, batched into the pane's figures: body width P
// at x, open and close heights y_o and y_c, wick from y_h to y_l. Shadows
// only when bw is above 0.25; a bar with open = close is white.
void add_candle(PaneFigures& pane, const CandleColors& c, double x, int P, double y_o, double y_c, double y_h,
                double y_l, float open, float close, double bw) {
    if (bw > 0.25 && c.shadows) {
        const double d = 24 * bw;
        pane.box(x + d, y_o + d, x + P + d, y_c + d, c.shadow);
    }
    ui::Color line = ui::colors::white, body = ui::colors::white;
    bool outline = false;
    if (open < close) {
        line = c.rise_line, body = c.rise_body, outline = c.rise_outline;
    } else if (open > close) {
        line = c.fall_line, body = c.fall_body, outline = c.fall_outline;
    }
    pane.box(x + P / 2.14, y_h, x + P / 1.875, y_l, line);
    pane.box(x, y_o, x + P, y_c, body);
    if (outline) pane.pane().box(x, y_o, x + P, y_c, line);
}

// The candle of bar i marked again in the trend colours, and the turn marks.
void draw_trend_highlight(PaneFigures& pane, const CandleSignals& cs, const SignalBars& sb, const MainView& v, int i,
                          double x, double y_o, double y_c) {
    if (!cs.highlight) return;
    const ind::ChartBarsView& b = sb.bars;
    const float o = b.open[i], c = b.close[i], h = b.high[i], l = b.low[i];
    const int P = v.body;
    const ui::Color color = o < c ? ui::colors::magenta : o > c ? ui::colors::azure : ui::colors::indigo;
    pane.box(x + P / 2.14, v.y(h), x + P / 1.875, v.y(l), color);
    pane.box(x, y_o, x + P, y_c, color);
    if (cs.top) pane.pane().print_at(x + P / 2.0 - 80, v.y(h) - 240, "⊕", ui::colors::medium_green);
    if (cs.bottom) pane.pane().print_at(x + P / 2.0 - 80, v.y(l) + 120, "⊕", ui::colors::magenta);
}

void draw_monitor_lines(ui::Canvas& pane, const MainView& v, const MonitorResult& m) {
    for (const MonitorLine& line : m.lines) {
        const double xb = v.x(line.anchor);
        auto xs = [&](int k) { return xb + (k - line.anchor) * v.spacing; };
        pane.line(xs(line.start_bar), v.y(line.start_level), xs(line.start_bar) + v.spacing, v.y(line.start_level),
                  line.color);
        for (const MonitorStep& st : line.steps) {
            pane.line(xs(st.bar), v.y(st.from_level), xs(st.bar), v.y(st.level), line.color);
            pane.line(xs(st.bar), v.y(st.level), xs(st.bar) + v.spacing, v.y(st.level), line.color);
        }
    }
}

// What the steps of one drawing share: the parts of the chart state they
// read and write (the document and the settings only read), the drawing's
// marks and what the steps fix for the later ones.
struct Drawing {
    f_pan& w;
    const ChartDocument& doc;
    const ChartSettings& set;
    ChartView& view;
    ChartWork& work;
    ChartShared& shared;
    FrameMarks& frame_marks;
    double& bw;
    ui::Canvas& pane;
    std::string code;  // the stock code, trimmed
    ViewFix fix{};
    double H = 0;
    MonMarks marks{};
    int end = 0;  // the newest bar drawn
};

// The holding bars of the price levels beside the bar of data_date.
void draw_holding_bars(const Drawing& d, const PsSettings& ps, int i) {
    ui::Canvas& pane = d.pane;
    const MainView& v = d.fix.view;
    const std::string& code = d.code;
    const double x = v.x(i);
    const int P = v.body;
    for (int k = 1; k <= std::min(d.doc.pres_count, kMaxPresLevels); ++k) {
        const float price = d.doc.pres_levels(k, pres_col::price);
        double tick = price >= 500 ? 1 : price >= 100 ? 0.5 : price >= 50 ? 0.1 : price >= 10 ? 0.05 : 0.01;
        if (code.size() == 3 && (code[0] == '3' || code[0] == '8')) tick = 0.1;
        const double y1 = v.y(price + tick / 2) - 20;
        const double y2 = v.y(price - tick / 2) - 20;
        const float wt = d.doc.pres_levels(k, pres_col::wt);
        ui::Color c = ps.ps_color[4];
        for (int j = 0; j <= 3; ++j) {
            if (wt < ps.ps_level[static_cast<std::size_t>(j)]) {
                c = ps.ps_color[static_cast<std::size_t>(j)];
                break;
            }
        }
        pane.filled_box(x + P + 100, y1, x + P + 500, y2, c);
        if (d.view.period_mode != 1 || d.set.fbuy_on != -1) continue;
        static const char* kLabels[4] = {"外資", "投信", "自營", "法人"};
        for (int col = 1; col <= 4; ++col) {
            const double xl = x + P - 600 - 450.0 * col;
            pane.print_at(xl, 30, kLabels[col - 1], ps.hold_color[0]);
            const float hold = d.doc.pres_levels(k, pres_col::price + 1 + col);
            if (hold < 500) continue;
            const int idx = hold <= 1000    ? 0
                            : hold <= 2000  ? 1
                            : hold <= 3000  ? 2
                            : hold <= 5000  ? 3
                            : hold <= 7000  ? 4
                            : hold <= 10000 ? 5
                                            : 6;
            pane.filled_box(xl, y1, x + P - 100 - 450.0 * col, y2, ps.hold_color[static_cast<std::size_t>(idx)]);
        }
    }
}

// The marker column's band and number of bar i (Fibonacci and golden-section
// base bars).
void draw_marker(const Drawing& d, PaneFigures& pane, int i, double x) {
    if (i < 0 || i >= kDispRows) return;
    const MainView& v = d.fix.view;
    const float m = d.view.disp_series(i, col::marker);
    if (m <= 0) return;
    const int P = v.body;
    pane.box(x + 0.2 * P, 0, x + 0.8 * P, v.height, d.set.fib_colors[1]);
    pane.pane().print_at(x - 25, v.height - 180, plain_number(m), d.set.fib_colors[2]);
}

void draw_k_pattern(const Drawing& d, double x, double y_c, float high, float low) {
    ui::Canvas& pane = d.pane;
    const MainView& v = d.fix.view;
    const ui::Color color = d.frame_marks.kpat_dir == "U"   ? ui::market::rise
                            : d.frame_marks.kpat_dir == "D" ? ui::market::chart_fall
                                                            : -1;
    if (color == -1) return;
    const auto chars = utf8_chars(d.frame_marks.kpat_name);
    const int n = static_cast<int>(chars.size());
    const double xc = x + v.body / 2.0;
    pane.set_fore_color(color);
    if (y_c < v.height / 2) {
        pane.line(xc, v.y(low) + 150, xc, v.y(low) + 550, ui::colors::white);
        for (int k = 1; k <= n; ++k) pane.print_at(xc - 100, v.y(low) + 550 + 200.0 * k, chars[k - 1], color);
    } else {
        pane.line(xc, v.y(high) - 150, xc, v.y(high) - 550, ui::colors::white);
        for (int k = 1; k <= n; ++k)
            pane.print_at(xc - 100, v.y(high) - 550 - 200.0 * (n - k + 1), chars[k - 1], color);
    }
}

// The user lines; s is the whole state, whose line file the stock's change
// reads.
void draw_user_lines(Drawing& d, ChartState& s) {
    ChartWork& work = d.work;
    const MainView& v = d.fix.view;
    if (work.cut_stk != d.code) {
        // A broken line file is told once the drawing is done.
        if (auto problem = change_cut_stock(s, d.code))
            ui::run_later([text = *problem] { ui::message_box(text, ui::Buttons::ok, ui::Icon::exclamation, "注意"); });
    }
    const int n = std::clamp(work.cut_count, 0, 50);
    auto slot_of = [&](float date) {
        for (int i = last_drawn_bar(d.view); i >= 1; --i)
            if (d.view.disp_series(i, col::date) == date) return v.slot(i);
        return v.slot(1);
    };
    for (int k = 1; k <= n; ++k) {
        const auto& pt = work.cut_pts[static_cast<std::size_t>(k)];
        const int sa = slot_of(pt[1]);
        const int sb = slot_of(pt[3]);
        d.frame_marks.cut_slots[static_cast<std::size_t>(k)][1] = sa;
        d.frame_marks.cut_slots[static_cast<std::size_t>(k)][2] = sb;
        const double xa = common::round_even(v.width - 80 - sa * v.spacing) + v.body / 2.0;
        const double xb = common::round_even(v.width - 80 - sb * v.spacing) + v.body / 2.0;
        const ui::Color color = work.cut_styles[static_cast<std::size_t>(k)];
        if (pt[0] == 0) {
            d.w.P_main_m.line(xa, v.y(pt[2]), xb, v.y(pt[4]), color);
        } else {
            trace("draw_cut_line");
            draw_cut_line(d.w, static_cast<std::int32_t>(xa), static_cast<std::int32_t>(v.y(pt[2])),
                          static_cast<std::int32_t>(xb), static_cast<std::int32_t>(v.y(pt[4])), color);
        }
    }
}

// The first drawing after a load draws nothing; every drawing clears the
// drag and hand-over states and lights the mode buttons.
bool begin_drawing(ChartWork& s, f_pan& w) {
    if (s.skip_draw_once == -1) {
        s.skip_draw_once = 0;
        return false;
    }
    s.main_drag_on = 0;
    if (s.handover_on == -1) s.handover_on = 0;
    paint_mode_buttons(w);
    return true;
}

// View, price scale, grid, the trend arrows and the highest and lowest
// labels (on the pane as its painter left it). s is the whole state, for
// the exit prices and the trend arrows.
void fix_view_and_grid(Drawing& d, ChartState& s) {
    d.H = d.pane.scale_height();
    d.fix = fix_view(d.doc, d.view, d.pane.scale_width(), d.H, d.bw);
    // The next-day exit prices are the overlays' of this drawing only.
    reset_exit_prices(d.view, d.work);
    const float step = set_grid_style(d.pane, d.w.P_main_l, d.set.desk_setup, d.fix.span);
    if (d.set.trd_on == -1 && (d.view.period_mode == 1 || d.view.period_mode == 2)) {
        trace("draw_week_arrows");
        draw_week_arrows(d.w, s);
    }
    draw_price_grid(d.pane, d.w.P_main_l, d.fix.view, d.fix.span, step, d.set.desk_setup,
                    d.w.P_main_l.widget()->devicePixelRatioF());
    draw_high_low_labels(d.pane, d.fix.view, d.fix.extremes, d.set.desk_setup);
}

// The in/out-flow marks, and on day bars with the traffic light on its
// average-price pass, made with the light's own sub-modes: `modes`, the
// drawing's settings, holds them for that pass and has its own back after.
void run_engines_before_loop(Drawing& d, ChartSettings& modes) {
    if (d.set.signal_on == -1 || d.set.pan3_on == -1) {
        trace("draw_inout_marks");
        draw_inout_marks(d.doc, d.shared, d.view, d.frame_marks);
    }
    if (d.set.light_on != -1 || d.view.period_mode != 1) return;
    if (d.set.signal_on == 0) {
        trace("draw_inout_marks");
        draw_inout_marks(d.doc, d.shared, d.view, d.frame_marks);
    }
    const int a = modes.cci_mode_a, b = modes.cci_mode_b, c = modes.cci_mode_c, m = modes.cci_mode_d;
    modes.cci_mode_a = -1, modes.cci_mode_b = 0, modes.cci_mode_c = -1, modes.cci_mode_d = 0;
    int mode = -1;
    trace("draw_cci_bali");
    paint_step("draw_cci_bali", [&] {
        draw_cci_bali(d.w, d.doc, modes, d.view, d.work, d.shared, d.frame_marks, d.view.main_scale, d.view.main_base,
                      mode);
    });
    modes.cci_mode_a = a, modes.cci_mode_b = b, modes.cci_mode_c = c, modes.cci_mode_d = m;
}

// Candles from end_bar down to the first bar that fits, with what each bar
// carries: the selected-short and in/out-flow rules, the ex-rights band, the
// marker column, the holdings, the trend highlight, the date label, the
// reference signals and the candlestick patterns.
void draw_bar_loop(Drawing& d) {
    const ChartDocument& doc = d.doc;
    const ChartSettings& set = d.set;
    ChartView& view = d.view;
    ChartWork& work = d.work;
    f_pan& w = d.w;
    ui::Canvas& pane = d.pane;
    const MainView& v = d.fix.view;
    const double H = d.H;
    // The colours of the flow bands and of the holding bars, read only for a
    // drawing that draws them.
    SettingsProblems problems;
    std::optional<PsSettings> ps;

    FrameMarks& fm = d.frame_marks;
    // Strip and restoration button.
    w.P_mid.cls();
    fm.rev_band_shown = 0;
    w.C_rev.set_back_color(ui::colors::button_face);
    work.flow_level_pos = 0;

    trace("bar_loop");
    const SignalBars bars = signal_bars(view);
    const int inout_count = std::clamp(fm.inout_count, 0, 850);
    BarSignalsRun judged(work.kept_bar_signals, bars,
                         std::span<const float>(fm.inout_vals.data(), static_cast<std::size_t>(inout_count) + 1),
                         inout_count, flow_options(set, ana_date_number(d.shared.ana_date)), view.end_bar);
    const bool flow_on = flow_rules_apply(set, view, inout_count);
    const auto sig_color =
        flow_on ? read_signal_colors(data_file("signal.inf"), problems) : std::array<std::int32_t, 6>{};
    const bool short_on = short_signals_apply(set, view);
    const CandleColors colors = candle_colors(set);
    const ui::Color band_color = desk_color(set.desk_setup, desk::price_grid_color).value_or(ui::colors::gray);
    const ui::Color close_color = desk_color(set.desk_setup, desk::rise_line).value_or(ui::market::rise);
    const float data_date = common::is_numeric(doc.data_date) ? static_cast<float>(common::val(doc.data_date)) : -1;
    const int P = v.body;
    d.end = last_drawn_bar(view);
    fm.mark_count = 0;
    DateLabelRow date_row;
    // A candle is three boxes at most, a flow band one or two more.
    PaneFigures figures(pane, 4 * static_cast<std::size_t>(std::clamp(d.end, 0, kDispRows)));
    for (int i = d.end; i >= 1; --i) {
        work.flow_level_pos += 1;
        if (work.flow_level_pos <= 100) work.flow_level_hist[static_cast<std::size_t>(work.flow_level_pos)] = 0;
        fm.flow_marks[static_cast<std::size_t>(i)] = 0;
        fm.flow_tradable[static_cast<std::size_t>(i)] = 0;
        fm.bar_div_code[static_cast<std::size_t>(i)] = 0;
        fm.bar_mark_code[static_cast<std::size_t>(i)] = 0;

        const double x = v.x(i);
        if (!bar_fits(static_cast<std::int32_t>(x))) {
            show_rev_notice(w.L_rev, w.C_color.back_color(), view, v, i, fm.rev_band_shown == -1);
            view.first_bar = i;
            break;
        }
        const float o = view.disp_series(i, col::open), h = view.disp_series(i, col::high);
        const float l = view.disp_series(i, col::low), c = view.disp_series(i, col::close);

        if (short_on) {
            int result = 0;
            trace("test_put_signal");
            test_put_signal(view, i, result);
            if (auto m = short_signal_bar(bars, i, result == -1, d.marks))
                figures.pane().print_at(x + P / 2.0 - 80, v.y(m->high) - 240, "⊕", m->color);
        }
        if (view.rev_on == 0 && i == view.rev_bar) {
            figures.box(x + 0.2 * P, 0, x + 0.8 * P, H, band_color);
            fm.rev_band_shown = -1;
            w.C_rev.set_back_color(ui::colors::lamp_yellow);
        }
        draw_marker(d, figures, i, x);
        if (set.pres_on == -1 && set.pres_mode_b == -1 && view.disp_series(i, col::date) == data_date) {
            figures.flush();
            if (!ps) ps = read_ps_settings(data_file("ps.inf"), problems);
            draw_holding_bars(d, *ps, i);
        }

        const double y_o = v.y(o), y_c = v.y(c);
        const CandleSignals cs = judged.candle(i);
        fm.candle_flags[static_cast<std::size_t>(i)] = cs.flags();
        if (set.close_line_mode == 0) {
            add_candle(figures, colors, x, P, y_o, y_c, v.y(h), v.y(l), o, c, d.bw);
            if (set.trd_on == -1) draw_trend_highlight(figures, cs, bars, v, i, x, y_o, y_c);
        } else {
            figures.line(x - P / 2.0, v.y(view.disp_series(i - 1, col::close)), x + P / 2.0, y_c, close_color);
        }
        draw_date_label(w.P_mid, v, view, i, date_row);

        if (flow_on) {
            const FlowBarResult r = judged.flow(i, d.marks);
            for (int f = 0; f < r.fire_count; ++f) {
                const FlowFire& fire = r.fires[static_cast<std::size_t>(f)];
                if (fire.drawn)
                    figures.box(x + 0.2 * P, v.y(r.low) + 50, x + 0.8 * P, H,
                                sig_color[static_cast<std::size_t>(fire.color)]);
            }
            fm.flow_marks[static_cast<std::size_t>(i)] = r.flow_marks;
            fm.flow_tradable[static_cast<std::size_t>(i)] = r.flow_tradable;
            if (r.level) {
                if (work.flow_level_pos <= 100)
                    work.flow_level_hist[static_cast<std::size_t>(work.flow_level_pos)] = *r.level;
                if (r.on_ana_date) d.shared.chip_signal_level = *r.level;
            }
        }
        if (set.pres_on == -1 && set.pres_mode_a == -1) {
            std::string sig;
            trace("draw_pres_signals");
            figures.flush();
            draw_pres_signals(w, view, i, sig);
            if (sig == "U") pane.filled_box(x, 40, x + P, 100, ui::RGB(0, 225, 0));
            draw_pres_signals(w, view, i, sig);
            if (sig == "D") pane.filled_box(x, H - 80, x + P, H - 20, ui::colors::scarlet);
        }
        if (set.pres_on == -1 && set.pres_mode_d == -1) {
            int bar = i;
            trace("draw_k_patterns");
            figures.flush();
            draw_k_patterns(w, view, fm, bar);
            draw_k_pattern(d, x, y_c, h, l);
        }
    }
}

// The five newest drawn bars for the read-outs, and the marker column of the
// bars in the blank places right of end_bar.
void keep_recent_bars(Drawing& d) {
    ChartView& view = d.view;
    if (d.end >= 5) {
        for (int r = 1; r <= 5; ++r) {
            const int i = d.end - 5 + r;
            for (int k = 0; k <= 7; ++k)
                d.shared.recent_bars[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] = view.disp_series(i, k);
        }
    }
    PaneFigures figures(d.pane);
    for (int slot = 1; slot <= view.right_blank; ++slot) {
        const int i = view.end_bar + view.right_blank - slot + 1;
        if (i <= view.last_bar) draw_marker(d, figures, i, d.fix.view.x(i));
    }
}

void run_overlay_stage(Drawing& d, ChartState& s, OverlayStage stage) {
    OverlayArgs args{d.view.main_scale, d.view.main_base, d.bw, d.frame_marks};
    run_overlays(d.w, s, stage, args, trace);
}

// The index's monitor lines (stock "000" with the traffic light on); the
// drawing's mark list is kept either way.
void draw_index_lines(Drawing& d) {
    ChartWork& work = d.work;
    if (d.code == "000" && d.set.light_on == -1) {
        trace("calc_wr9_series");
        calc_wr9_series(d.view, d.work);
        const MonitorResult m = index_monitor_lines(signal_bars(d.view), d.view.first_bar, d.view.end_bar,
                                                    ana_date_number(d.shared.ana_date), d.marks);
        d.frame_marks.bull_line_bars = m.bull_line_bars;
        d.frame_marks.bear_line_bars = m.bear_line_bars;
        d.frame_marks.bull_line_level = m.bull_line_level;
        d.frame_marks.bear_line_level = m.bear_line_level;
        work.monitor_date = m.monitor_date;
        if (m.bull_flag) d.shared.bull_line_flag = -1;
        if (m.bear_flag) d.shared.bear_line_flag = -1;
        draw_monitor_lines(d.pane, d.fix.view, m);
    }
    d.frame_marks.mon_marks = d.marks.entries();
}

// The price-level labels, parked above the pane unless shown.
void place_price_levels(Drawing& d) {
    for (ui::Label& label : d.w.L_kline) label.move(label.left(), -380);
    if (d.set.pres_on == -1 && d.set.pres_mode_c == -1) {
        calc_price_levels(d.view, d.work, d.w.P_main_m.height(), d.w.P_main_m.width());
        show_price_levels(std::span<ui::Label, 12>(d.w.L_kline), d.H, d.view.main_base, d.view.main_scale, d.work);
    }
}

// The OHLC read-out and the legend at the cursor's bar.
void show_readouts(Drawing& d, const ChartState& s) {
    if (d.end >= 1) show_ohlc(d.w, d.set, d.view, d.end);
    trace("show_main_legend");
    show_cursor_legend(d.w, s, d.frame_marks);
    d.work.drawn_key = d.shared.cur_stk + std::to_string(d.view.first_bar) + std::to_string(d.view.end_bar);
}

// What the chart says about the loaded data, on one line at the foot of the
// main pane: a history cut to the tables' size, the first empty cell the
// bars took as no data (a folder filled from the exchanges' public data has
// no inner/outer volume, big-order or retail figures), and for the market
// index the breadth counts no public source gives.
void show_data_notices(Drawing& d, const ChartState& s) {
    std::string text = s.load_notice;
    const auto add = [&](const std::string& line) {
        if (line.empty()) return;
        if (!text.empty()) text += "；";
        text += line;
    };
    add(s.empty_cell_notice);
    if (s.stock_rows.code == "000" && std::any_of(s.stock_rows.rows.begin(), s.stock_rows.rows.end(),
                                                  [](const StockRow& r) { return r.breadth_empty; }))
        add(kNoBreadthNotice);
    if (text.empty()) return;
    ui::Canvas& c = d.pane;
    c.set_font_size(9);
    c.set_fore_color(ui::colors::orange);
    c.set_current_x(120);
    c.set_current_y(std::max(0.0, c.scale_height() - c.text_height(text) - 40));
    c.print(text);
}

// The chosen strategy program's marks, while its platform window is open.
void run_program_overlay(Drawing& d, ChartState& s) {
    if (d.work.prg_auto_on == -1 && program_platform_open()) {
        trace("C_prg1_Click");
        auto_apply_program(d.w, s);
    }
}

// s is the whole state: the drawing's steps take its parts, and those whose
// engines take the whole state get it.
void draw_once(f_pan& w, ChartState& s, double& bw) {
    if (!begin_drawing(s, w)) return;
    // Every drawing starts from the marks of a new window.
    w.frame_marks = FrameMarks{};
    Drawing d{.w = w,
              .doc = s,
              .set = s,
              .view = s,
              .work = s,
              .shared = s,
              .frame_marks = w.frame_marks,
              .bw = bw,
              .pane = w.P_main_m,
              .code = common::trim(common::left_chars(s.cur_stk, 4))};
    ensure_chip_alarm();
    fix_view_and_grid(d, s);
    run_engines_before_loop(d, s);
    draw_bar_loop(d);
    keep_recent_bars(d);
    run_overlay_stage(d, s, OverlayStage::after_bar_loop);
    draw_index_lines(d);
    run_overlay_stage(d, s, OverlayStage::after_index_lines);
    place_price_levels(d);
    draw_user_lines(d, s);
    show_readouts(d, s);
    show_data_notices(d, s);
    run_program_overlay(d, s);
    trace("done");
}

}  // namespace

CandleColors candle_colors(const ChartSettings& s) {
    CandleColors c{};
    c.rise_body = desk_color(s.desk_setup, desk::rise_body).value_or(ui::market::rise);
    c.rise_outline = s.desk_setup[desk::rise_outline] == "1";
    c.rise_line = desk_color(s.desk_setup, desk::rise_line).value_or(ui::market::rise);
    c.fall_body = desk_color(s.desk_setup, desk::fall_body).value_or(ui::market::chart_fall);
    c.fall_outline = s.desk_setup[desk::fall_outline] == "1";
    c.fall_line = desk_color(s.desk_setup, desk::fall_line).value_or(ui::market::chart_fall);
    c.shadows = s.desk_setup[desk::shadows] == "1";
    c.shadow = desk_color(s.desk_setup, desk::shadow_color).value_or(ui::colors::dark_gray);
    return c;
}

void draw_main_chart(f_pan& w, ChartState& s, double& bw) {
    if (g_drawing) {
        // Asked for during a drawing: left for the main pane's painter.
        g_pending = true;
        return;
    }
    g_drawing = true;
    struct Done {
        ~Done() { g_drawing = false; }
    } done;
    draw_once(w, s, bw);
}

bool take_main_chart_request() {
    const bool asked = g_pending;
    g_pending = false;
    return asked;
}

bool main_chart_drawing() { return g_drawing; }

void set_main_chart_trace(std::function<void(const std::string&)> t) { g_trace = std::move(t); }

}  // namespace chart
