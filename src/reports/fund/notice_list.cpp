#include "reports/fund/notice_list.h"

#include <algorithm>

#include "common/dialog_protocol.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/user_errors.h"
#include "reports/fund/fund_page.h"
#include "reports/fund/notice_queries.h"
#include "ui/dialogs.h"

namespace reports::fund {

namespace {

// 300-twip rows are 20 whole pixels; the 310 of the design come out at 21
// and leave room for 27 data rows only.
constexpr double kRowHeight = 300;
constexpr int kMinDataRows = 28;
constexpr std::string_view kWideSpace = "\u3000";

}  // namespace

std::string trim_wide(const std::string& s) {
    std::string_view v = s;
    while (true) {
        const std::size_t before = v.size();
        while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
        while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
        if (v.starts_with(kWideSpace)) v.remove_prefix(kWideSpace.size());
        if (v.ends_with(kWideSpace)) v.remove_suffix(kWideSpace.size());
        if (v.size() == before) return std::string(v);
    }
}

NoticeList::NoticeList(std::string name, const std::string& caption, const std::string& title, ui::Color title_color,
                       const ui::Rect& title_rect, const ui::Rect& grid_rect, std::vector<Column> columns,
                       int stock_col)
    : ui::Form(std::move(name), ui::FormKind::document),
      Label1{*this, "Label1", title, title_rect},
      MSF1{*this, "MSF1", grid_rect},
      columns_(std::move(columns)),
      stock_col_(stock_col) {
    set_caption(caption);
    set_client_size(15240, 11010);
    Label1.set_font({kPageFont, 15.75, true});
    Label1.set_fore_color(title_color);
    Label1.set_alignment(ui::Align::center);
    MSF1.set_cols(static_cast<int>(columns_.size()));
    MSF1.set_fixed_rows(1);
    MSF1.set_fixed_cols(1);
    for (std::size_t i = 0; i < columns_.size(); ++i) MSF1.set_col_width(static_cast<int>(i), columns_[i].width);
    if (stock_col_ >= 0) MSF1.on_click = [this] { MSF1_Click(); };
    size_rows(0);
}

void NoticeList::size_rows(int count) {
    MSF1.clear();
    MSF1.set_rows(std::max(count, kMinDataRows) + 1);
    MSF1.set_row_height(-1, kRowHeight);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const int col = static_cast<int>(i);
        MSF1.set_text_matrix(0, col, columns_[i].header);
        MSF1.set_cell_alignment(0, col, ui::CellAlign::center_center);
    }
}

std::vector<std::string> NoticeList::read_calendar(int count) {
    db::Connection user = db::open_db(db::Database::user);
    std::vector<std::string> days = trading_days(user, count);
    latest_date = days.empty() ? "" : days.front();
    return days;
}

void NoticeList::put_stock_cell(int row, int col, const std::string& code, const std::string& name, ui::Color fore,
                                std::optional<ui::Color> back) {
    MSF1.set_text_matrix(row, col, stock_cell(code, name));
    MSF1.set_cell_alignment(row, col, ui::CellAlign::left_center);
    MSF1.set_cell_fore_color(row, col, fore);
    if (back) MSF1.set_cell_back_color(row, col, *back);
}

void NoticeList::put_date_cell(int row, int col, const std::string& date) {
    MSF1.set_text_matrix(row, col, date_cell(date));
    MSF1.set_cell_alignment(row, col, ui::CellAlign::center_center);
}

void NoticeList::report_failure(const std::exception& e) {
    size_rows(0);
    MSF1.set_redraw(true);
    ui::message_box("資料讀取失敗，無法列出資料。\n" + db::logged_message(e));
}

void NoticeList::MSF1_Click() {
    common::DialogVars& dv = common::dialog_vars();
    if (!dv.quick_view_on) return;
    const int r = MSF1.row();
    MSF1.set_col(stock_col_);
    if (r < 1) return;
    const std::string cell = MSF1.text_matrix(r, stock_col_);
    if (common::char_count(trim_wide(common::left_chars(cell, 5))) != 4) return;
    dv.quick_view_stk = trim_wide(cell);
    dv.quick_view_date = latest_date;
    if (ui::is_form_registered("F_fast_show")) ui::show_form("F_fast_show");
}

}  // namespace reports::fund
