#include "reports/fund/f_stk_meet.h"

#include "data/db/databases.h"
#include "reports/fund/notice_queries.h"

namespace reports::fund {

// The date column is 150 twips wider than the 1000 of the first design, so
// that a date of ROC year 100 on ("113 / 05 / 14") shows whole; the address
// column gives them up.
F_stk_meet::F_stk_meet()
    : NoticeList(
          "F_stk_meet", "股東會資訊", "股 東 會 資 訊", ui::colors::magenta, {2760, 240, 9375, 495},
          {2280, 720, 10455, 9135},
          {{"股票代號/名稱", 1600}, {"日　期", 1150}, {"開　會　地　址", 4850}, {"目　的", 1500}, {"性　質", 950}}, 0) {
}

void F_stk_meet::Form_Load() {
    try {
        read_calendar(1);
        db::Connection c = db::open_db(db::Database::comb);
        const std::vector<Meeting> rows = query_meetings(c, latest_date);
        size_rows(static_cast<int>(rows.size()));
        MSF1.set_redraw(false);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Meeting& m = rows[i];
            const int r = static_cast<int>(i) + 1;
            put_stock_cell(r, 0, m.code, m.name, ui::colors::white, ui::colors::navy);
            put_date_cell(r, 1, m.date);
            MSF1.set_text_matrix(r, 2, m.addr);
            MSF1.set_text_matrix(r, 3, m.purpose);
            MSF1.set_text_matrix(r, 4, m.kind);
        }
        MSF1.set_redraw(true);
    } catch (const std::exception& e) {
        report_failure(e);
    }
}

}  // namespace reports::fund
