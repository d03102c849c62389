#include "screens/market/market_grid.h"

#include "common/format.h"
#include "common/numbers.h"
#include "data/db/connection.h"
#include "data/db/user_errors.h"
#include "screens/market/market_text.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

namespace screens::market {

void put_cell(ui::Grid& g, int row, int col, const CellLook& cell) {
    g.set_text_matrix(row, col, cell.text);
    if (cell.fore) g.set_cell_fore_color(row, col, cell.fore);
    if (cell.back) g.set_cell_back_color(row, col, cell.back);
    if (cell.align) g.set_cell_alignment(row, col, *cell.align);
}

void write_grid_head(ui::Grid& g, std::span<const GridColumn> columns, double font_size) {
    g.set_visible(false);
    g.clear();
    if (font_size > 0) g.set_font_size(font_size);
    if (g.rows() < 1) g.set_rows(1);
    g.set_cols(static_cast<int>(columns.size()));
    g.set_fixed_rows(1);
    g.set_fixed_cols(1);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const int col = static_cast<int>(c);
        g.set_col_width(col, columns[c].width);
        g.set_text_matrix(0, col, columns[c].header);
        g.set_cell_alignment(0, col, ui::CellAlign::center_center);
    }
}

void size_grid_rows(ui::Grid& g, int count, int min_rows, double row_height) {
    g.set_rows(std::max(count + 1, min_rows));
    g.set_row_height(-1, row_height);
}

void ensure_row(ui::Grid& g, int k, double row_height) {
    if (k < g.rows()) return;
    g.set_rows(k + 1);
    g.set_row_height(k, row_height);
}

std::optional<std::string> newest_stk_date(db::Connection& c, const std::string& table) {
    const auto v = c.scalar("select stk_date from " + table + " order by stk_date desc limit 1");
    if (!v || v->is_null()) return std::nullopt;
    return v->as_text();
}

void put_contract_quote(ui::Grid& g, int row, int first_col, const db::Rows& r, const std::string& prefix,
                        const char* change_pattern, bool high_marks_trades) {
    const auto value = [&](const std::string& col) { return r.real(r.column(col)); };
    // Prices are single-precision values: at most seven significant digits.
    const auto price_text = [&](const std::string& col) {
        return r.is_null(r.column(col)) ? std::string() : common::single_text(value(col));
    };
    const double close = value(prefix + "c");
    const double diff = value(prefix + "diff");
    const float ref = reference_price(close, diff);
    const bool traded = !high_marks_trades || value(prefix + "h") > 0;
    static constexpr const char* prices[] = {"o", "h", "l", "c"};
    for (int p = 0; p < 4; ++p) {
        const std::string col = prefix + prices[p];
        const bool coloured = traded || p == 0 || p == 3;
        put_cell(g, row, first_col + p, {price_text(col), coloured ? price_color(value(col), ref).value_or(0) : 0});
    }
    put_cell(g, row, first_col + 4,
             contract_change_cell(close, diff, ref, price_text(prefix + "diff"), change_pattern));
    put_cell(g, row, first_col + 5, contract_percent_cell(close, diff, ref));
    put_cell(g, row, first_col + 6, {common::number_text(common::round_even(value(prefix + "qty")))});
    put_cell(g, row, first_col + 7, {price_text("cls_price"), price_color(close, ref).value_or(0)});
    put_cell(g, row, first_col + 8, {common::number_text(common::round_even(value("un_num")))});
}

CellLook contract_change_cell(double close, double change, float reference, const std::string& stored,
                              const char* pattern) {
    const std::string text = *pattern ? common::format_number(change, pattern) : stored;
    const float c = static_cast<float>(close);
    if (c > reference) return {"+" + text, ui::market::rise};
    if (c < reference) return {text, ui::market::fall_text};
    return {"0"};
}

CellLook contract_percent_cell(double close, double change, float reference) {
    const auto pct = change_percent(change, reference, "###0.00");
    if (!pct) return {"0%"};
    return {*pct, static_cast<float>(close) >= reference ? ui::market::rise : ui::market::fall_text};
}

void report_failure(const std::exception& e) {
    ui::message_box(db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation, "錯誤訊息");
}

}  // namespace screens::market
