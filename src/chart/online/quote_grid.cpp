#include "chart/online/quote_grid.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/online/concept_panel.h"
#include "chart/shell/f_pan.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/price_limits.h"
#include "common/stock.h"
#include "common/stock_list.h"
#include "common/strings.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "data/exchange/mis_quotes.h"
#include "platform/clock.h"
#include "ui/palette.h"

namespace chart {

namespace {

constexpr ui::Color kStrongRow = ui::RGB(255, 200, 200);
constexpr ui::Color kWeakRow = ui::RGB(200, 255, 200);
constexpr double kHeaderHeight = 270;
constexpr double kConceptGridTop = 330;  // under the concept panel's button, boxes and title
constexpr double kConceptNameWidth = 1500, kConceptNameLeast = 600, kConceptChangeWidth = 700;
constexpr double kGridScrollRoom = 300;  // a vertical scroll bar and the grid's border

const std::array<const char*, kQuoteGridCols> kQuoteHeaders{"股票",   "收盤價", "漲跌",   "漲跌幅",
                                                            "成交量", "開盤價", "最高價", "最低價"};
const std::array<double, kQuoteGridCols> kQuoteWidths{1000, 800, 800, 800, 800, 800, 800, 800};

// The group-name column of a concept grid: on a narrow frame the names give
// way, so that the change column stays in view beside the scroll bar.
double concept_name_width(const ui::Grid& g) {
    return std::clamp(g.width() - kConceptChangeWidth - kGridScrollRoom, kConceptNameLeast, kConceptNameWidth);
}

ui::Color direction_color(double value, double prev) {
    if (value > prev) return ui::market::rise;
    if (value < prev) return ui::market::fall_text;
    return ui::colors::navy;
}

double percent_of(double value, double prev) { return prev == 0 ? 0 : (value - prev) / prev * 100; }

// A price cell: white on red at the limit-up price, white on green at the
// limit-down price, else its direction's text colour (on white when `white`).
QuoteCell price_cell(double price, double prev, const QuoteLimits& lim, bool white) {
    QuoteCell c{common::single_text(price)};
    if (std::fabs(price - lim.up) < 0.01) {
        c.fore = ui::colors::white;
        c.back = ui::market::rise;
    } else if (std::fabs(price - lim.down) < 0.01) {
        c.fore = ui::colors::white;
        c.back = ui::market::fall_text;
    } else {
        c.fore = direction_color(price, prev);
        if (white) c.back = ui::colors::white;
    }
    return c;
}

std::string machine_date_key() {
    const auto now = platform::clock().now();
    return common::date_key(common::Date{now.year(), now.month(), now.day()});
}

void write_header(ui::Grid& g, int cols, int rows, const std::vector<const char*>& headers,
                  const std::vector<double>& widths) {
    g.clear();
    g.set_cols(cols);
    g.set_rows(rows);
    g.set_fixed_rows(1);
    g.set_fixed_cols(0);
    for (int c = 0; c < cols; ++c) {
        g.set_col_width(c, widths[static_cast<std::size_t>(c)]);
        g.set_text_matrix(0, c, headers[static_cast<std::size_t>(c)]);
        g.set_cell_alignment(0, c, ui::CellAlign::center_center);
    }
    g.set_row_height(0, kHeaderHeight);
}

}  // namespace

QuoteLimits quote_limits(double prev_close, std::string_view date_key) {
    if (prev_close < 0.5) return {1, 0};
    const auto l = common::limit_prices(prev_close, date_key);
    return {l.up, l.down};
}

bool quote_filter_passes(std::string_view filter, double close, double prev_close) {
    if (filter == "上漲個股") return close > prev_close;
    if (filter == "下跌個股") return close < prev_close;
    return true;
}

QuoteRow make_quote_row(const std::string& stock, double prev_close, const DayQuote& q, std::string_view date_key) {
    const double p = prev_close;
    const double close_pct = percent_of(q.close, p);
    const double high_pct = percent_of(q.high, p);
    const double low_pct = percent_of(q.low, p);
    const double change = std::round((double(q.close) - p) * 100) / 100;
    const QuoteLimits lim = quote_limits(p, date_key);
    const ui::Color dir = direction_color(q.close, p);

    QuoteRow row;
    row[0] = {stock, ui::colors::navy, ui::colors::button_face, false};
    if (close_pct >= 2 || high_pct >= 3) row[0].back = kStrongRow;
    else if (close_pct <= -2 || low_pct <= -3) row[0].back = kWeakRow;
    row[1] = price_cell(q.close, p, lim, true);
    std::string change_text;
    if (q.close > p) change_text = "△ " + common::format_number(change, "#0.00");
    else if (q.close < p) change_text = "▽ " + common::format_number(-change, "#0.00");
    else change_text = common::format_number(change, "#0.00");
    row[2] = {change_text, dir};
    // Cut to hundredths of a percent; the nudge keeps a quotient such as
    // 209.99999... (2.1 % in binary) at 210.
    const double pct = p > 0 ? std::trunc(change / p * 10000 + std::copysign(1e-7, change)) / 100 : 0.0;
    row[3] = {common::format_number(pct, "##0.00") + "%", dir};
    row[4] = {common::number_text(std::round(q.volume)), ui::colors::grid_black};
    row[5] = price_cell(q.open, p, lim, false);
    row[6] = price_cell(q.high, p, lim, false);
    row[7] = price_cell(q.low, p, lim, false);
    return row;
}

void init_quote_grid(f_pan& w) {
    write_header(w.MSF1, kQuoteGridCols, 1, {kQuoteHeaders.begin(), kQuoteHeaders.end()},
                 {kQuoteWidths.begin(), kQuoteWidths.end()});
    write_header(w.MSF_con1, 2, 21, {"族群概念股", "漲幅"}, {concept_name_width(w.MSF_con1), kConceptChangeWidth});
    write_header(w.MSF_con0, 2, 21, {"族群概念股", "跌幅"}, {concept_name_width(w.MSF_con0), kConceptChangeWidth});
    write_header(w.MSF_class, 7, 45, {"類    股", "漲跌幅", "上漲", "平盤", "下跌", "漲停", "跌停"},
                 {1080, 700, 600, 600, 600, 550, 550});
}

void load_quote_grid(f_pan& w, const ChartWork& s) {
    const std::string today = machine_date_key();
    const std::string filter = w.Cb_onl.text();
    const auto& list = common::stock_list().stk_list;
    ui::Grid& g = w.MSF1;
    g.set_redraw(false);
    int shown = 0;
    try {
        auto user = db::open_db(db::Database::user);
        for (std::size_t i = 1; i < list.size() && !list[i].empty(); ++i) {
            const auto code = feed_table_code(list[i]);
            if (!code) continue;
            std::optional<DayQuote> q;
            double prev = 0;
            if (s.feed.live) {
                // The live quotes carry the previous close themselves.
                const auto* day = data::exchange::live_quotes().day(*code);
                const auto bar = day ? day->bar() : std::nullopt;
                if (!bar) continue;
                q = DayQuote{bar->open, bar->high, bar->low, bar->close, static_cast<float>(bar->volume)};
                prev = bar->prev_close;
            } else {
                q = fold_slots(s.feed, s.feed.quotes.row_of(std::stoi(*code)), s.slot_count);
            }
            if (!q) continue;
            if (!s.feed.live) {
                try {
                    if (!user.table_exists(*code)) continue;
                    const auto v = user.scalar("select stk_c from " + db::quote_name(*code) +
                                                   " where stk_date < ? order by stk_date desc limit 1",
                                               {today});
                    if (v) prev = v->as_real();
                } catch (const std::exception&) {
                    continue;
                }
            }
            if (!quote_filter_passes(filter, q->close, prev)) continue;
            ++shown;
            if (shown >= g.rows()) g.set_rows(shown + 1);
            const std::string stock = *code + " " + common::trim(common::mid_chars(list[i], 5, 10));
            const QuoteRow row = make_quote_row(stock, prev, *q, today);
            for (int c = 0; c < kQuoteGridCols; ++c) {
                const QuoteCell& cell = row[static_cast<std::size_t>(c)];
                g.set_text_matrix(shown, c, cell.text);
                g.set_cell_alignment(shown, c, cell.right ? ui::CellAlign::right_center : ui::CellAlign::left_center);
                g.set_cell_fore_color(shown, c, cell.fore);
                g.set_cell_back_color(shown, c, cell.back);
            }
        }
    } catch (const std::exception&) {
        // The day tables cannot be read: the rows shown so far stay.
    }
    g.set_rows(shown + 1);
    g.set_redraw(true);
}

void place_online_panel(f_pan& w) {
    const auto& sh = app::shell();
    // No frame layout yet: the design places stand.
    if (sh.side_panel_w <= 0) return;
    const double x = sh.frame_w - sh.side_panel_w;
    const double panel_w = sh.side_panel_w;
    w.MSF1.move(x, kQuoteGridTop, panel_w, std::max(1500.0, sh.grid_area_h + 250.0 - kQuoteGridTop));
    w.C_onl_stk.set_left(x);
    w.C_stk_onl.set_left(x + 735);
    w.Label1.set_left(x + 1580);
    w.Cb_onl.set_left(x + 2030);
    w.P_cept.move(x, kQuoteGridTop, panel_w, 21 * kHeaderHeight + 400);
    w.L_cept.move(2850, 45, std::max(0.0, panel_w - 2900), 255);
    w.MSF_con1.move(0, kConceptGridTop, panel_w / 2, w.P_cept.height() - kConceptGridTop);
    w.MSF_con0.move(panel_w / 2, kConceptGridTop, panel_w / 2, w.P_cept.height() - kConceptGridTop);
    for (ui::Grid* g : {&w.MSF_con1, &w.MSF_con0}) g->set_col_width(0, concept_name_width(*g));
    const double class_h = std::max(3000.0, w.height() - 6800);
    w.P_class.move(x, std::max(0.0, w.height() - class_h), panel_w, class_h);
    w.L_class.move(60, 0, panel_w - 120, 255);
    w.MSF_class.move(0, 270, panel_w, std::max(0.0, class_h - 320));
}

}  // namespace chart
