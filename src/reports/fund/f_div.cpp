#include "reports/fund/f_div.h"

#include "data/db/databases.h"
#include "reports/fund/notice_queries.h"

namespace reports::fund {

F_div::F_div()
    : NoticeList("F_div", "除權息資訊公告", "除 權 息 資 訊 公 告", ui::colors::dark_red, {5640, 240, 3555, 495},
                 {2400, 720, 10095, 9135},
                 {{"股票代號/名稱", 1900},
                  {"日　期", 1200},
                  {"公告內容", 1500},
                  {"現金股利", 900},
                  {"盈餘配股", 900},
                  {"公積配股", 900},
                  {"現金增資(股/仟股)", 1500},
                  {"承銷價", 900}},
                 -1),
      Frame1{*this, "Frame1", "排序", {9840, 180, 2655, 495}},
      Option1{Frame1, "Option1", "依日期", {120, 180, 1035, 255}},
      Option2{Frame1, "Option2", "依股票代號", {1200, 180, 1380, 255}} {
    Option1.set_value(true);
    Option1.on_click = [this] { load_div_grid(); };
    Option2.on_click = [this] { load_div_grid(); };
}

void F_div::Form_Load() { load_div_grid(); }

void F_div::load_div_grid() {
    try {
        db::Connection c = db::open_db(db::Database::comb);
        const std::vector<DivNotice> rows = query_div_notices(c, Option1.value());
        size_rows(static_cast<int>(rows.size()));
        MSF1.set_redraw(false);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const DivNotice& n = rows[i];
            const int r = static_cast<int>(i) + 1;
            put_stock_cell(r, 0, n.code, n.name, ui::colors::white, ui::colors::navy);
            put_date_cell(r, 1, n.date);
            MSF1.set_text_matrix(r, 2, n.notice);
            MSF1.set_cell_fore_color(r, 2, ui::colors::red);
            for (int f = 0; f < 5; ++f) MSF1.set_text_matrix(r, 3 + f, n.figures[f]);
        }
        MSF1.set_redraw(true);
    } catch (const std::exception& e) {
        report_failure(e);
    }
}

}  // namespace reports::fund
