// The in/out-flow pane and the in/out-flow values of the main chart.

#include "chart/trend/inout_pane.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "chart/chart_state.h"
#include "chart/frame_marks.h"
#include "chart/osc/sub_pane_frame.h"
#include "chart/render/overlay_hooks.h"
#include "chart/render/pane_paint.h"
#include "chart/trend/day_table.h"
#include "chart/trend/stock_rows.h"
#include "common/dates.h"
#include "common/stock.h"
#include "indicators/inout_flow.h"
#include "indicators/single.h"
#include "ui/canvas.h"

namespace chart {

namespace {

constexpr std::array<std::string_view, 19> kGroupCodes = {"011", "012", "013", "014", "015", "017", "018",
                                                          "020", "021", "025", "026", "029", "000", "023",
                                                          "028", "016", "019", "022", "027"};

// A day row; nothing for a row with an empty column among those read: a
// day without in/out figures (no public source gives inner and outer volume).
std::optional<InoutDay> read_day(const StockRow& r) {
    if (r.inout_empty) return std::nullopt;
    return InoutDay{r.inout[0], r.inout[1], r.inout[2], r.inout[3], r.inout[4]};
}

// The index of the `rows`-th newest row at or before `up_to`, or of the
// oldest when the table holds fewer; nothing when no row is that old.
std::optional<std::size_t> start_row(const StockRows& t, int rows, const std::string& up_to) {
    const int newest = t.at_or_before(up_to);
    if (newest < 0) return std::nullopt;
    return static_cast<std::size_t>(std::max(newest - std::max(rows, 1) + 1, 0));
}

// The date_key of end_bar's date.
std::optional<std::string> end_bar_key(const ChartView& s) {
    if (s.end_bar < 1 || s.end_bar >= s.disp_series.rows()) return std::nullopt;
    return common::date_key_from_number(static_cast<int>(std::lround(s.disp_series(s.end_bar, col::date))));
}

}  // namespace

bool is_inout_group_code(std::string_view code) {
    return std::find(kGroupCodes.begin(), kGroupCodes.end(), code) != kGroupCodes.end();
}

InoutWindow inout_window(std::span<const InoutDay> days, int n, bool group) {
    InoutWindow out;
    out.n = n;
    out.total.assign(static_cast<std::size_t>(std::max(n, 0)), 0.0f);
    double acc = 0;
    double max_c = -999999, min_c = 999999;
    double max_d = -999999, max_d2 = 0, min_d = 999999, min_d2 = 0;
    for (const InoutDay& day : days) {
        if (out.z >= n) break;
        ++out.z;
        const std::optional<float> flow = ind::day_flow(day.close, day.change, day.in_qty, day.out_qty, day.qty);
        // A day without a previous close ends the reading; it shows no flow
        // and the total as it stood.
        const float d = flow.value_or(0.0f);
        acc += group ? 100.0 * d : d;
        out.total[static_cast<std::size_t>(out.z - 1)] = ind::single(acc);
        out.flow.push_back(d);
        max_c = std::max(max_c, acc);
        min_c = std::min(min_c, acc);
        if (d > max_d) max_d2 = max_d, max_d = d;
        else if (d > max_d2) max_d2 = d;
        if (d < min_d) min_d2 = min_d, min_d = d;
        else if (d < min_d2) min_d2 = d;
        if (!flow) break;
    }
    if (2 * max_d2 < max_d) max_d /= 2;
    if (2 * min_d2 > min_d) min_d /= 2;
    for (float& t : out.total) t = ind::single(double(t) - min_c);
    out.max_total = max_c, out.min_total = min_c;
    out.max_flow = max_d, out.min_flow = min_d;
    return out;
}

void draw_inout_pane(f_pan& w, ChartState& s, int p) {
    auto pane = sub_pane(w, s, s, p);
    if (!pane) return;
    const std::string code = common::stock_code_of(s.cur_stk);
    const bool group = is_inout_group_code(code);
    const int n = std::clamp(s.inout_days, 1, kTecValueRows);
    // Rows past the window, up to the newest bar, are cleared; they stop at
    // the last value row however far back the view ends.
    const int rows = std::min(std::max(s.last_bar - s.end_bar, 0) + n, kTecValueRows);
    const int base = tec_base_line(p);
    for (int r = 0; r <= rows; ++r) tec_cell(s, r, base) = 0;
    const auto title_only = [&](int count) {
        draw_pane_axis(*pane, "C", "進出貨");
        tec_cell(s, kTecCountRow, base) = float(count);
        tec_cell(s, kTecKindRow, base) = legend::inout;
    };
    const std::optional<std::string> table_code = day_table_code(s.cur_stk);
    if (s.period_mode != 1 || !table_code || (!group && code.size() != 4)) return title_only(group ? n : rows);

    std::vector<InoutDay> days;
    {
        const StockRows& t = s.stock_rows;
        if (!t.of(*table_code)) return title_only(n);
        // The window ends at the view's last bar, wherever that lies.
        const std::optional<std::string> end_key = end_bar_key(s);
        if (!end_key) return title_only(n);
        const std::optional<std::size_t> start = start_row(t, n, *end_key);
        if (!start) return title_only(n);
        // A day without figures counts with flow 0; a window without any
        // says so and draws nothing.
        bool any = false;
        for (std::size_t k = *start; k < t.rows.size() && static_cast<int>(days.size()) < n; ++k) {
            const std::optional<InoutDay> day = read_day(t.rows[k]);
            any = any || day.has_value();
            days.push_back(day.value_or(InoutDay{t.rows[k].inout[0], t.rows[k].inout[1], t.rows[k].inout[2], 0, 0}));
        }
        if (!any) {
            title_only(n);
            draw_pane_notice(*pane, kNoInoutNotice);
            return;
        }
    }
    const InoutWindow win = inout_window(days, n, group);
    const int miss = n - win.z;

    const auto f = read_settings_fields("diff.inf", 7);
    std::array<ui::Color, 7> colour{};
    for (std::size_t i = 0; i < colour.size(); ++i) colour[i] = settings_colour(f[i], "diff.inf");

    // The running total on the published scale, the flows on a band of their
    // own; a flat window gets a band of 1.
    const double span_c = win.max_total - win.min_total > 0 ? win.max_total - win.min_total : 1;
    const double span_d = win.max_flow - win.min_flow > 0 ? win.max_flow - win.min_flow : 1;
    const ValueScale total_v{pane->H, ind::single((pane->H1 - 40) / (1.1 * span_c)), ind::single(-0.05 * span_c)};
    const ValueScale flow_v{pane->H, ind::single((pane->H1 - 40) / (1.5 * span_d)),
                            ind::single(win.min_flow - 0.25 * span_d)};
    set_pane_scale(s, p, total_v);
    for (int r = 1; r <= n; ++r) tec_cell(s, r, base) = win.total[static_cast<std::size_t>(r - 1)];
    for (int r = 1; r <= win.z; ++r) tec_cell(s, r, base + 1) = win.flow[static_cast<std::size_t>(r - 1)];
    draw_pane_axis(*pane, "C", "進出貨");

    ui::Canvas& mid = *pane->mid;
    const double half = 56.0 * s.bar_width;
    for (int wpos = 1; wpos <= n; ++wpos) {
        if (wpos <= miss) continue;
        const int a = s.end_bar - n + wpos;
        const int q = wpos - miss;
        const double xl = pane->geo.left(a);
        const float d = tec_cell(s, q, base + 1);
        mid.filled_box(xl, flow_v.y(d), xl + pane->geo.body, flow_v.y(0), d >= 0 ? colour[2] : colour[4]);
        if (wpos > 1)
            mid.line(xl - half, total_v.y(tec_cell(s, q - 1, base)), xl + half, total_v.y(tec_cell(s, q, base)),
                     colour[0]);
    }
    tec_cell(s, kTecCountRow, base) = float(n);
    tec_cell(s, kTecCountRow + 1, base) = float(colour[3]);
    tec_cell(s, kTecKindRow, base) = legend::inout;
}

void draw_inout_marks(const ChartDocument& doc, const ChartShared& shared, const ChartView& view, FrameMarks& marks) {
    marks.inout_vals.fill(0);
    marks.inout_count = 0;
    // A failure leaves no values (the drawer then draws no in/out-flow marks)
    // and never stops the rest of the main chart.
    paint_step("draw_inout_marks", [&] {
        const std::optional<std::string> table_code = day_table_code(shared.cur_stk);
        if (!table_code) return;
        const std::optional<std::string> end_key = end_bar_key(view);
        if (!end_key) return;
        const int end_number = static_cast<int>(std::lround(view.disp_series(view.end_bar, col::date)));
        // 80 days before the first visible bar, at most 850 rows.
        const int span = std::min(view.end_bar - view.first_bar + 81, static_cast<int>(marks.inout_vals.size()) - 1);
        const StockRows& t = doc.stock_rows;
        if (!t.of(*table_code)) return;
        const std::optional<std::size_t> start = start_row(t, span, *end_key);
        if (!start) return;
        int count = 0;
        for (std::size_t k = *start; count < span && k < t.rows.size(); ++k) {
            const StockRow& row = t.rows[k];
            // The marks end at a day without in/out figures.
            const std::optional<InoutDay> read = read_day(row);
            if (!read) break;
            const InoutDay& day = *read;
            ++count;
            marks.inout_count = count;
            const std::optional<float> flow = ind::day_flow(day.close, day.change, day.in_qty, day.out_qty, day.qty);
            if (!flow) break;
            marks.inout_vals[static_cast<std::size_t>(count)] = ind::single(100.0 * *flow);
            if (row.date != 0 && row.date >= end_number) break;
        }
    });
}

}  // namespace chart
