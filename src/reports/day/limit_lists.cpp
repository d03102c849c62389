#include "reports/day/limit_lists.h"

#include "data/db/connection.h"
#include "reports/day/day_columns.h"
#include "reports/frame/price_cells.h"
#include "reports/rank/ranking.h"

namespace reports {

namespace {

// Every row of the day with the limit code, in code order.
template <typename MakeRow>
std::vector<ReportRow> rows_with_code(db::Connection& c, const RepQuery& q, int market, const char* ud,
                                      MakeRow make_row) {
    auto r = c.query(std::string("select ") + kDayRowColumns +
                         " from alldata a left join stkname b on b.stk_no = a.stk_no "
                         "where a.stk_date = ? and a.stk_ud = ? and (? = 0 or b.market = ?) order by a.stk_no",
                     {q.date, ud, market, market});
    std::vector<ReportRow> rows;
    int n = 0;
    while (r.next()) rows.push_back(make_row(++n, ranked_stock(r)));
    return rows;
}

std::vector<ReportRow> limit_list(db::Connection& c, const RepQuery& q, const ListSpec& list) {
    return rows_with_code(c, q, list.market, list.list == 1 ? "4" : "5",
                          [](int n, const RankedStock& s) { return ranking_row(n, s, false); });
}

// The close and change in their trend colours; the high marked where the
// limit up opened, the low where the limit down opened.
ReportRow opened_row(int n, const RankedStock& s) {
    const double base = base_price(s.close, s.change);
    return {rank_cell(n),
            stock_cell(s.code, s.name),
            price_cell(s.close, base),
            change_cell(s.change, s.close, base),
            percent_cell(s.change / base * 100, s.close, base),
            high_cell_touched_limit(s.high, base, s.ud),
            low_cell_touched_limit(s.low, base, s.ud),
            count_cell(s.lots),
            value_cell(s.value)};
}

std::vector<ReportRow> opened_list(db::Connection& c, const RepQuery& q, const ListSpec& list) {
    return rows_with_code(c, q, list.market, list.list == 1 ? "1" : "2", opened_row);
}

// The columns of the rankings, the market filter, every row of the day.
ReportDef limit_def(int number, std::string caption, std::string window_caption, ComputeList compute,
                    int default_market) {
    ReportDef d = numbered_report(number);
    d.caption = std::move(caption);
    d.window_caption = std::move(window_caption);
    d.columns = ranking_columns();
    d.market_filter = true;
    d.list_names = market_filter_names();
    d.params = ParamKind::date_market;
    d.row_bound = RowBound::data_rows;
    d.compute = compute;
    d.default_market = default_market;
    return d;
}

}  // namespace

const ReportDef kLimitList = limit_def(8, "漲跌停個股", "漲/跌停個股", limit_list, 3);
const ReportDef kLimitsOpenedList = [] {
    ReportDef d = limit_def(9, "漲/跌停打開", "漲/跌停打開個股", opened_list, 1);
    d.save_word = "漲跌停打開";
    return d;
}();

}  // namespace reports
