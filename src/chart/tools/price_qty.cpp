#include "chart/tools/price_qty.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "chart/chart_state.h"
#include "chart/render/chart_helpers.h"
#include "chart/render/pane_paint.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "chart/tools/pane_mouse.h"
#include "common/format.h"
#include "common/records.h"
#include "common/stock.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "data/db/schema.h"
#include "data/db/user_errors.h"
#include "ui/canvas.h"
#include "ui/dialogs.h"

namespace chart {

namespace {

bool is_stock_code(const std::string& code) {
    return (code.size() == 3 || code.size() == 4) &&
           std::all_of(code.begin(), code.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

PqColors read_pq_colors() {
    PqColors out;
    auto r = common::RecordReader::from_file(data_file("pq.inf").string());
    out.bar = r.read_int32();
    out.text = r.read_int32();
    out.grid = r.read_int32();
    return out;
}

std::string date_text(const ChartState& s, int bar) {
    return std::to_string(static_cast<long long>(s.disp_series(bar, col::date)));
}

}  // namespace

std::vector<PqRow> read_price_qty(db::Connection& c, const std::string& code, const std::string& from,
                                  const std::string& to) {
    std::vector<PqRow> out;
    if (!is_stock_code(code)) return out;
    auto rows = c.query("select price, sum(total_qty) from " + db::quote_name(db::prc_table_name(code)) +
                            " where stk_no = ? and stk_date >= ? and stk_date <= ? group by price order by price",
                        {db::Value(code), db::Value(from), db::Value(to)});
    while (out.size() < kMaxPqRows && rows.next())
        out.push_back({static_cast<float>(rows.real(0)), static_cast<float>(rows.real(1))});
    return out;
}

float pq_price_step(float lowest) {
    if (lowest >= 500) return 1;
    if (lowest >= 100) return 0.5f;
    if (lowest >= 50) return 0.1f;
    if (lowest >= 10) return 0.05f;
    return 0.01f;
}

long long pq_grid_step(long long max) {
    long long s = max / 3;
    if (s <= 0) return 0;
    long long place = 1;
    while (s >= 10) {
        s /= 10;
        place *= 10;
    }
    return s * place;
}

std::optional<PqRange> read_pq_range() {
    ChartState& s = chart_state();
    const std::string code = common::stock_code_of(s.cur_stk);
    if (s.pq_bars[2] < s.pq_bars[1]) std::swap(s.pq_bars[1], s.pq_bars[2]);
    s.pq_bars[2] = std::min(s.pq_bars[2], s.last_bar);
    PqRange range;
    try {
        auto c = db::open_db(db::Database::byprice);
        range.rows = read_price_qty(c, code, date_key_of_bar(s, s.pq_bars[1]), date_key_of_bar(s, s.pq_bars[2]));
        range.colors = read_pq_colors();
    } catch (const std::exception& e) {
        ui::message_box("分價分量資料無法讀取: " + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation,
                        "注意");
        return std::nullopt;
    }
    return range;
}

void draw_price_qty(f_pan& w, const PqRange& range) {
    drawing_step("draw_price_qty", [&] {
        ChartState& s = chart_state();
        const std::vector<PqRow>& rows = range.rows;
        const PqColors& colors = range.colors;
        s.pq_count = static_cast<int>(rows.size());
        long long max = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            s.pq_rows[i + 1] = {rows[i].price, rows[i].qty};
            max = std::max(max, std::llround(rows[i].qty));
        }
        if (max <= 0 || s.main_scale == 0) return;

        ui::Canvas& c = w.P_main_r;
        const double W = c.width();
        const double H = c.height();
        const double xs = (W - 200) / static_cast<double>(max);
        const double half = pq_price_step(rows.front().price) * s.main_scale / 2;
        P_main_r_Paint(w, chart_state());
        for (const PqRow& r : rows) {
            const double y = H - (r.price - s.main_base) * s.main_scale;
            c.filled_box(W - 50 - xs * r.qty, y - half, W - 50, y + half, colors.bar);
        }
        c.set_draw_mode(ui::DrawMode::xor_pen);
        c.line(550, s.cross_y[0], W - 30, s.cross_y[0], ui::colors::white);
        c.set_draw_mode(ui::DrawMode::copy_pen);
        s.pq_line_y = s.cross_y[0];

        c.set_fore_color(colors.text);
        if (const long long step = pq_grid_step(max); step > 0) {
            c.set_draw_style(ui::DrawStyle::dot);
            for (long long v = step; v <= max; v += step) {
                const double x = W - 50 - static_cast<double>(v) * xs;
                c.line(x, 80, x, H - 10, colors.grid);
                const std::string t = std::to_string(v);
                const auto n = static_cast<double>(t.size());
                for (std::size_t k = 0; k < t.size(); ++k) {
                    c.pset(x, H - 150 * (n - static_cast<double>(k)), colors.text);
                    c.print(std::string(1, t[k]));
                }
            }
            c.set_draw_style(ui::DrawStyle::solid);
        }
        c.pset(100, 50, colors.text);
        c.print("期間: " + date_text(s, s.pq_bars[1]) + " - " + date_text(s, s.pq_bars[2]));
    });
}

}  // namespace chart
