#include "reports/fund/f_msale.h"

#include <algorithm>

#include "data/db/databases.h"
#include "reports/fund/notice_queries.h"

namespace reports::fund {

namespace {
constexpr int kRangeDays = 20;
}

F_msale::F_msale()
    : NoticeList("F_msale", "大股東申報轉讓", "大 股 東 申 報 轉 讓", ui::colors::magenta, {2760, 240, 9375, 495},
                 {3480, 720, 8055, 9135},
                 {{"日　期", 1550}, {"股票代號/名稱", 1800}, {"申讓張數", 1100}, {"申讓人", 1600}, {"身份", 1600}}, 1) {
}

void F_msale::Form_Load() {
    try {
        const std::vector<std::string> days = read_calendar(kRangeDays);
        // An empty calendar leaves both bounds empty: nothing is listed.
        const std::string last = roc_digits(latest_date);
        const std::string first = days.size() < static_cast<std::size_t>(kRangeDays) ? last : roc_digits(days.back());
        db::Connection c = db::open_db(db::Database::comb);
        const std::vector<Transfer> rows = query_transfers(c, first, last);
        size_rows(static_cast<int>(rows.size()));
        MSF1.set_redraw(false);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Transfer& t = rows[i];
            const int r = static_cast<int>(i) + 1;
            put_date_cell(r, 0, t.date);
            put_stock_cell(r, 1, t.code, t.name, ui::colors::deep_blue, std::nullopt);
            MSF1.set_text_matrix(r, 2, t.qty);
            MSF1.set_cell_fore_color(r, 2, ui::colors::red);
            MSF1.set_text_matrix(r, 3, t.people);
            MSF1.set_text_matrix(r, 4, t.position);
        }
        MSF1.set_top_row(std::max(static_cast<int>(rows.size()) - 27, 1));
        MSF1.set_redraw(true);
    } catch (const std::exception& e) {
        report_failure(e);
    }
}

}  // namespace reports::fund
