#include "screens/daily_watch/signal_grid.h"

#include <cmath>

#include "common/dialog_protocol.h"
#include "common/format.h"
#include "data/db/user_errors.h"
#include "screens/ai/pick_tables.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/palette.h"

namespace screens::daily_watch {

void setup_grid(ui::Grid& g, const std::vector<GridColumn>& columns) {
    g.set_cols(static_cast<int>(columns.size()));
    g.set_rows(1);
    g.set_fixed_rows(1);
    g.set_fixed_cols(0);
    for (std::size_t c = 0; c < columns.size(); ++c) g.set_col_width(static_cast<int>(c), columns[c].width);
    g.set_row_height(0, kRowHeight);
    write_headers(g, columns);
}

void write_headers(ui::Grid& g, const std::vector<GridColumn>& columns) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const int col = static_cast<int>(c);
        g.set_text_matrix(0, col, columns[c].header);
        g.set_cell_alignment(0, col, ui::CellAlign::center_center);
    }
}

void begin_fill(ui::Grid& g, int rows) {
    g.set_visible(false);
    g.clear();
    g.set_rows(rows + 1);
}

void write_stock_cell(ui::Grid& g, int r, const std::string& text, ui::Color back) {
    g.set_row_height(r, kRowHeight);
    g.set_text_matrix(r, 0, text);
    g.set_cell_alignment(r, 0, ui::CellAlign::left_center);
    g.set_cell_fore_color(r, 0, ui::colors::white);
    g.set_cell_back_color(r, 0, back);
}

void write_day_cells(ui::Grid& g, int r, int first, const std::vector<DayField>& fields, const DayQuote& q) {
    const float p = q.previous_close();
    const ui::Color close_color = trend_color(q.c, p);
    int c = first;
    for (DayField f : fields) {
        std::string text;
        ui::Color fore = close_color;
        switch (f) {
        case DayField::open: text = common::single_text(q.o), fore = trend_color(q.o, p); break;
        case DayField::high: text = common::single_text(q.h), fore = trend_color(q.h, p); break;
        case DayField::low: text = common::single_text(q.l), fore = trend_color(q.l, p); break;
        case DayField::close: text = common::single_text(q.c); break;
        case DayField::change: text = common::single_text(q.diff); break;
        case DayField::percent: text = change_percent(q.diff, p); break;
        case DayField::volume: text = common::single_text(q.qty), fore = ui::colors::dim_gray; break;
        case DayField::whole_volume: text = common::number_text(std::trunc(q.qty)), fore = ui::colors::dim_gray; break;
        }
        g.set_text_matrix(r, c, text);
        g.set_cell_alignment(r, c, ui::CellAlign::right_center);
        g.set_cell_fore_color(r, c, fore);
        ++c;
    }
}

void write_centred(ui::Grid& g, int r, int c, const std::string& text, ui::Color fore) {
    g.set_text_matrix(r, c, text);
    g.set_cell_alignment(r, c, ui::CellAlign::center_center);
    g.set_cell_fore_color(r, c, fore);
}

void style_heading(ui::Label& band, ui::Color back) {
    band.set_back_color(back);
    band.set_fore_color(ui::colors::white);
    band.set_font_bold(true);
    band.set_font_size(14.25);
    band.set_alignment(ui::Align::center);
}

void open_quick_view(const std::string& row_text, const std::string& date) {
    common::DialogVars& dv = common::dialog_vars();
    if (!dv.quick_view_on || !is_share_row(row_text)) return;
    dv.quick_view_stk = row_text;
    dv.quick_view_date = date;
    if (ui::is_form_registered("F_fast_show")) ui::show_form("F_fast_show");
}

void hand_off_on_double_click(ui::Grid& g) {
    g.on_dbl_click = [&g] {
        const std::string text = g.text_matrix(g.row(), 0);
        if (g.row() >= 1 && !text.empty()) ai::hand_to_chart(text);
    };
}

void export_marks(const MarkedStocks& marks) {
    ai::export_stocks(marks.entries(), static_cast<std::size_t>(MarkedStocks::kMaxMarks));
}

void show_marks_full() {
    ui::message_box("最多只能標記 " + std::to_string(MarkedStocks::kMaxMarks) + " 檔股票!!", ui::Buttons::ok,
                    ui::Icon::exclamation, "注意");
}

void show_read_failure(const std::exception& e) {
    ui::message_box("資料讀取失敗：" + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation, "注意");
}

}  // namespace screens::daily_watch
