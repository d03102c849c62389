#include "reports/investor_lists/institution_lists.h"

#include "data/db/connection.h"
#include "reports/frame/f_rep_date_query.h"
#include "reports/frame/f_report.h"
#include "reports/frame/price_cells.h"
#include "reports/investor_lists/signal_cells.h"

namespace reports {

namespace {

using namespace palette;

std::vector<ReportRow> compute_together(db::Connection& comb, const RepQuery& q, const ListSpec& list) {
    return institutions_together_list(comb, q.date, list.list);
}

constexpr const char* kWidestLots = "888888";
constexpr const char* kWidestNet = "-888888";

}  // namespace

std::vector<ReportRow> institutions_together_list(db::Connection& comb, const std::string& date, int list) {
    const bool buying = list == 1;
    // Ties of fbs keep the code order.
    auto r = comb.query(std::string("select w.stk_no, s.stk_name, w.fbs, a.stk_c, a.stk_diff, a.stk_ud, a.stk_qty, "
                                    "a.f_diff, a.t_diff, a.s_diff from wisescan w "
                                    "join alldata a on a.stk_no = w.stk_no and a.stk_date = w.stk_date "
                                    "left join stkname s on s.stk_no = w.stk_no "
                                    "where w.stk_date = ? and w.fbs_mark = ? order by w.fbs ") +
                            (buying ? "desc" : "asc") + ", w.stk_no",
                        {date, buying ? "B" : "S"});
    const Rgb side = buying ? red : green;
    std::vector<ReportRow> rows;
    while (r.next()) {
        ReportRow row = signal_price_cells(static_cast<int>(rows.size()) + 1, r);
        row.push_back(signal_figure_cell(r, "stk_qty", blue_grey));
        for (const char* column : {"f_diff", "t_diff", "s_diff", "fbs"})
            row.push_back(signal_figure_cell(r, column, side));
        rows.push_back(std::move(row));
    }
    return rows;
}

const ReportDef kInstitutionsTogether = [] {
    ReportDef d = numbered_report(47);
    d.caption = "法人同步買/賣超";
    d.save_word = "法人同步買賣超";
    d.columns = {{"No.", 0.05},
                 {"股　　票", 0.18, ColumnAlign::left},
                 {"成交價", 0.11, ColumnAlign::general, kWidestPrice},
                 {"漲跌", 0.10, ColumnAlign::right, kWidestChange},
                 {"成交量", 0.11, ColumnAlign::general, "8888888"},
                 {"外資買", 0.11, ColumnAlign::general, kWidestNet, "外資賣"},
                 {"投信買", 0.11, ColumnAlign::general, kWidestLots, "投信賣"},
                 {"自營買", 0.11, ColumnAlign::general, kWidestLots, "自營賣"},
                 {"買超", 0.12, ColumnAlign::general, kWidestNet, "賣超"}};
    d.params = ParamKind::date_only;
    d.row_bound = RowBound::data_rows;
    d.compute = compute_together;
    d.page_message = "必須為數字!!";
    d.ignore_empty_rows = true;
    return d;
}();

void register_institution_lists() {
    register_report(kInstitutionsTogether);
    register_date_query(kInstitutionsTogether.number, kInstitutionsTogether.caption);
}

}  // namespace reports
