#include "reports/gap/gap_list.h"

#include "common/format.h"
#include "data/db/connection.h"
#include "reports/frame/f_rep_date_query.h"
#include "reports/frame/f_report.h"
#include "reports/frame/price_cells.h"

namespace reports {

namespace {

constexpr int kLeastGaps = 3;
constexpr int kLeastLots = 200;

// The stocks of the day with at least kLeastGaps gaps of the list's
// direction and kLeastLots lots; a stock without its day row has no volume
// and is not listed.
std::vector<ReportRow> gap_list(db::Connection& c, const RepQuery& q, const ListSpec& list) {
    const std::string gaps = list.list == 1 ? "w.ju_spc" : "w.jd_spc";
    auto r = c.query("select w.stk_no, " + gaps +
                         " as gaps, s.stk_name, a.stk_c, a.stk_diff, a.stk_qty, a.stk_ud from wisescan w "
                         "join alldata a on a.stk_no = w.stk_no and a.stk_date = w.stk_date "
                         "left join stkname s on s.stk_no = w.stk_no "
                         "where w.stk_date = ? and " +
                         gaps + " >= ? and a.stk_qty >= ? order by w.stk_no",
                     {q.date, kLeastGaps, kLeastLots});
    std::vector<ReportRow> rows;
    while (r.next()) {
        ReportRow row = quote_cells(static_cast<int>(rows.size()) + 1, r.text("stk_no"), r.text("stk_name"),
                                    r.number(r.column("stk_c")), r.number(r.column("stk_diff")), r.text("stk_ud"));
        row.push_back(lots_cell(r.real("stk_qty"), palette::blue_grey));
        // The count and three ideographic spaces keep it off the cell's edge.
        row.push_back({common::number_text(r.real("gaps")) + "　　　", palette::red, palette::white});
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

const ReportDef kGapList = [] {
    ReportDef d = numbered_report(61);
    d.caption = "上升/下降缺口";
    d.save_word = "上升下降缺口";
    d.columns = {{"No.", 0.07},
                 {"股　　票", 0.23, ColumnAlign::left},
                 {"成交價", 0.17, ColumnAlign::general, kWidestPrice},
                 {"漲跌", 0.17, ColumnAlign::right, kWidestChange},
                 {"成交量", 0.18, ColumnAlign::general, "8888888"},
                 {"上升缺口", 0.18, ColumnAlign::general, "", "下降缺口"}};
    d.params = ParamKind::date_only;
    d.row_bound = RowBound::data_rows;
    d.compute = gap_list;
    d.page_message = "必須為數字!!";
    return d;
}();

void register_gap_list() {
    register_report(kGapList);
    register_date_query(kGapList.number, kGapList.caption);
}

}  // namespace reports
