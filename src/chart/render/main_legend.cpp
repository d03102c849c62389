#include "chart/render/main_legend.h"

#include <algorithm>
#include <cmath>

#include "chart/chart_state.h"
#include "chart/frame_marks.h"
#include "chart/osc/sar_overlay.h"
#include "chart/shell/f_pan.h"
#include "common/format.h"
#include "common/numbers.h"
#include "ui/controls.h"
#include "ui/palette.h"

namespace chart {

namespace {

constexpr const char* kDatePrefix = "日\u3000期: ";

constexpr int kMaCountRow = 850;
constexpr int kMaLastBarRow = 849;
constexpr int kBolRows = 851;
constexpr int kBolCountRow = 850;
constexpr int kBolLastBarRow = 846;

float ma_cell(const FrameMarks& m, int r, int k) {
    return m.ma_lines.ma_buf[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)];
}
float bol_cell(const FrameMarks& m, int r, int k) {
    return m.bollinger.bol_buf[static_cast<std::size_t>(k * kBolRows + r)];
}
float sar_value(const FrameMarks& m, int pair, int slot) { return sar_cell(m.sar, pair, slot); }

// The row brought into 1..min(count, last): lowered to the row count,
// raised to 1, and written back.
int fit_row(int& row, float count, int last) {
    const int n = std::clamp(static_cast<int>(count), 1, last);
    row = std::clamp(row, 1, n);
    return row;
}

std::string arrow(float v, float before) { return v > before ? "↑" : v < before ? "↓" : ""; }

std::string fixed2(double v) { return common::format_number(v, "##0.00"); }

float f32(double v) { return static_cast<float>(v); }

// A price of the restored bars as stored prices show it.
float unrestored(const ChartView& s, float p) {
    if (s.rev_on == -1) return p;
    return f32(std::floor((static_cast<double>(p) - s.rev_gap) * 100 + 0.05) / 100);
}

void set(MainLegend& g, int k, std::string caption, std::optional<ui::Color> color = std::nullopt) {
    g[static_cast<std::size_t>(k)].caption = std::move(caption);
    if (color) g[static_cast<std::size_t>(k)].color = color;
}

void clear(MainLegend& g, int from, int to) {
    for (int k = from; k <= to; ++k) set(g, k, {});
}

void moving_averages(const FrameMarks& fm, MainLegend& g, int& ma_row) {
    const int r = fit_row(ma_row, ma_cell(fm, kMaCountRow, 0), kMaLastBarRow);
    const int n = std::clamp(static_cast<int>(ma_cell(fm, 0, 0)), 0, 7);
    for (int k = 1; k <= n; ++k) {
        const std::string period = common::single_text(ma_cell(fm, 0, k));
        const std::string pad(period.size() < 3 ? 3 - period.size() : 0, ' ');
        const float v = ma_cell(fm, r, k);
        std::string text = pad + (ma_cell(fm, 851, k) != 0 ? "EMA" : "MA") + period + ": " + fixed2(v);
        if (r > 1) text += arrow(v, ma_cell(fm, r - 1, k));
        set(g, k, text, static_cast<ui::Color>(ma_cell(fm, kMaCountRow, k)));
    }
    clear(g, n + 1, 7);
}

void bollinger(const FrameMarks& fm, MainLegend& g, int& bol_row) {
    const int r = fit_row(bol_row, bol_cell(fm, kBolCountRow, 0), kBolLastBarRow);
    const float m = bol_cell(fm, r, 0), h = bol_cell(fm, r, 1);
    const float m1 = bol_cell(fm, r - 1, 0), h1 = bol_cell(fm, r - 1, 1);
    const auto arrow_at = [&](float v, float before) { return r > 1 ? arrow(v, before) : std::string{}; };
    const auto upper = static_cast<ui::Color>(bol_cell(fm, 848, 0));
    const auto middle = static_cast<ui::Color>(bol_cell(fm, 849, 0));
    const auto lower = static_cast<ui::Color>(bol_cell(fm, 848, 1));
    set(g, 1, "保歷加通道(" + common::single_text(bol_cell(fm, 847, 0)) + ")", middle);
    set(g, 2, "上限: " + fixed2(f32(m + h)) + arrow_at(f32(m + h), f32(m1 + h1)), upper);
    set(g, 3, "中軸: " + fixed2(m) + arrow_at(m, m1), middle);
    set(g, 4, "下限: " + fixed2(f32(m - h)) + arrow_at(f32(m - h), f32(m1 - h1)), lower);
    set(g, 5, "寬度: " + fixed2(f32(2 * h)) + arrow_at(h, h1), middle);
}

void sar(const FrameMarks& fm, MainLegend& g, int& sar_row) {
    const int r = fit_row(sar_row, sar_value(fm, kSarPairs - 1, 0), kSarBarPairs);
    const std::string n = common::single_text(sar_value(fm, kSarPairs - 1, 1));
    const auto color = static_cast<ui::Color>(sar_value(fm, kSarPairs - 2, 1));
    const float L = sar_value(fm, r, 0), S = sar_value(fm, r, 1);
    set(g, 1, "SAR s" + n + ": " + fixed2(L), color);
    set(g, 2, "SAR b" + n + ": " + fixed2(S), color);
    for (int k = 3; k <= 4; ++k) g[static_cast<std::size_t>(k)].color = color;
    // The next day's level follows the side that holds the trend; on a
    // reversal bar, the side that holds it in the next row.
    const auto next_day = [&](int row, int value_row) {
        const float l = sar_value(fm, row, 0), sh = sar_value(fm, row, 1);
        if (l > 0 && sh == 0) {
            set(g, 3, "次日多單賣出價位");
            set(g, 4, fixed2(sar_value(fm, value_row, 0)));
            return true;
        }
        if (sh > 0 && l == 0) {
            set(g, 3, "次日空單回補價位");
            set(g, 4, fixed2(sar_value(fm, value_row, 1)));
            return true;
        }
        return false;
    };
    if (!next_day(r, r + 1)) next_day(r + 1, r + 1);
    clear(g, 5, 7);
}

std::string price_text(const ChartView& s, float p) { return common::single_text(unrestored(s, p)); }

void monitor_line(const ChartView& v, const ChartWork& s, const FrameMarks& fm, MainLegend& g) {
    set(g, 1, "多空監控線", ui::colors::black);
    set(g, 2, kDatePrefix + legend_date_text(s.monitor_date), ui::colors::black);
    const float cover = fm.bear_line_level, exit = fm.bull_line_level;
    set(g, 3, std::string("明空單補: ") + (cover == 0 ? "------" : price_text(v, cover)), ui::colors::dark_green);
    set(g, 4, std::string("明多單出: ") + (exit == 0 ? "------" : price_text(v, exit)), ui::colors::maroon);
    clear(g, 5, 7);
}

std::string exit_date_text(const std::string& text) {
    return common::is_numeric(text) ? legend_date_text(common::val(text)) : text;
}

void exit_prices(const ChartView& v, const ChartWork& s, MainLegend& g) {
    const int longs = std::clamp(s.long_exit_count, 0, 10), shorts = std::clamp(s.short_exit_count, 0, 10);
    if (longs > 0 || shorts > 0) {
        set(g, 1, kDatePrefix + exit_date_text(s.exit_date), ui::colors::black);
        set(g, 2, "明日出場價:", ui::colors::black);
    } else {
        clear(g, 1, 2);
    }
    int k = 3;
    const auto rows = [&](const std::array<float, 11>& list, int count, const char* head, ui::Color color) {
        for (int j = 1; j <= count; ++j, ++k) {
            if (k > 7) continue;
            const float p = unrestored(v, list[static_cast<std::size_t>(j)]);
            set(g, k, head + common::format_number(p, "##0.000"), color);
        }
    };
    rows(s.long_exits, longs, "多單出: ", ui::colors::maroon);
    rows(s.short_exits, shorts, "空單補: ", ui::colors::dark_green);
    clear(g, k, 7);
}

void program_values(const ChartView& v, const ChartWork& s, MainLegend& g) {
    const int q = std::clamp(program_value_offset(v, s), 0, 849);
    for (int c = 0; c <= 2; ++c)
        if (auto text = program_value_caption(s, c, q))
            set(g, 5 + c, *text, s.show_val_colors[static_cast<std::size_t>(c)]);
}

}  // namespace

int program_value_offset(const ChartView& view, const ChartWork& work) {
    return work.cursor_bar > view.right_blank + 1 ? work.cursor_bar - view.right_blank - 1 : 0;
}

std::optional<std::string> program_value_caption(const ChartWork& s, int slot, int t) {
    if (slot < 0 || slot >= static_cast<int>(s.show_val_names.size()) || t < 0) return std::nullopt;
    const auto m = static_cast<std::size_t>(slot);
    const auto& vals = s.show_vals[m];
    if (s.show_val_names[m].empty() || t + 1 >= static_cast<int>(vals.size())) return std::nullopt;
    const float v = vals[static_cast<std::size_t>(t)];
    const float before = vals[static_cast<std::size_t>(t + 1)];
    return s.show_val_names[m] + ":" + common::format_number(v, "#0.00") + arrow(v, before);
}

std::string legend_date_text(double date_number) {
    const auto d = static_cast<long long>(std::llround(date_number));
    const auto two = [](long long v) {
        const std::string t = std::to_string(v);
        return t.size() < 2 ? "0" + t : t;
    };
    return std::to_string(d / 10000) + "/" + two(d / 100 % 100) + "/" + two(d % 100);
}

LegendInputs::LegendInputs(const ChartState& s) : set(s), view(s), work(s) {}

MainLegend main_legend(LegendInputs in, const FrameMarks& marks, bool program_values_on, int& ma_row, int& sar_row,
                       int& bol_row) {
    const ChartSettings& s = in.set;
    MainLegend g;
    if (s.ma_on == -1) moving_averages(marks, g, ma_row);
    if (s.bol_on == -1 && s.bol_mode_a == -1) bollinger(marks, g, bol_row);
    if (s.sar_on == -1) sar(marks, g, sar_row);
    if (s.light_on == -1 && s.pan5_on == 0) monitor_line(in.view, in.work, marks, g);
    if ((s.pan3_on == -1 && s.pan3_mode == -1) || s.pan1_on == -1 || s.pan2_on == -1) exit_prices(in.view, in.work, g);
    if (s.pan4_on == -1) clear(g, 1, 7);
    if (program_values_on) program_values(in.view, in.work, g);
    return g;
}

void show_cursor_legend(f_pan& w, LegendInputs in, const FrameMarks& marks) {
    const auto row = [&in](float count) {
        const int n = static_cast<int>(count);
        return std::max(std::min(in.view.right_blank + n - in.work.cursor_bar + 1, n), 1);
    };
    int ma_row = row(ma_cell(marks, kMaCountRow, 0));
    int sar_row = row(sar_value(marks, kSarPairs - 1, 0));
    int bol_row = row(bol_cell(marks, kBolCountRow, 0));
    show_main_legend(w, in, marks, ma_row, sar_row, bol_row);
}

void show_legend_label(ui::Label& label, const std::optional<ui::Color>& colour,
                       const std::optional<std::string>& caption) {
    if (colour && label.fore_color() != *colour) label.set_fore_color(*colour);
    if (caption && label.caption() != *caption) label.set_caption(*caption);
}

void show_main_legend(f_pan& w, LegendInputs in, const FrameMarks& marks, int& ma_row, int& sar_row, int& bol_row) {
    const MainLegend g = main_legend(in, marks, w.script_chart_flags[0] > 0, ma_row, sar_row, bol_row);
    for (int k = 1; k <= 7; ++k) {
        const LegendLabel& l = g[static_cast<std::size_t>(k)];
        show_legend_label(w.L_main_data[k], l.color, l.caption);
    }
}

}  // namespace chart
