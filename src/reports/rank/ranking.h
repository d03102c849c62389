#pragma once
// The market rankings of one trading day or of a date range (the volume and
// turnover rankings): the stocks of alldata ordered by one figure, the first
// rep_top of them with the ties at the boundary, each as the nine cells of a
// ranking row. No Qt here.
//
// Day: the rows of alldata on q.date (a stock without a stkname row keeps an
// empty name), of one market or of both.
// Range: the scratch table temp is emptied and refilled with one row per
// stock of the market (key1 code, key2 "0", num1 total lots, num2 total
// change, num3 total value, num4 highest high, num5 lowest low) over
// q.date <= stk_date <= q.date2; the first rep_top by the figure are then
// shown with the close and limit code of the end date q.date2. A stock that
// has no row on the end date is left out and the ranks close up.

#include <string>
#include <vector>

#include "reports/frame/report_def.h"

namespace db {
class Rows;
}

namespace reports {

enum class RankBy { lots, value };  // stk_qty / num1, stk_amt / num3

// One stock's figures for a ranking row.
struct RankedStock {
    std::string code;
    std::string name;
    double close = 0;
    double change = 0;  // from the previous close (over a range: the total)
    double high = 0;
    double low = 0;
    double lots = 0;
    double value = 0;  // dollars
    std::string ud;    // limit code: "4" limit up, "5" limit down
};

// The stock of a row that holds the alldata columns stk_no, stk_c,
// stk_diff, stk_h, stk_l, stk_qty, stk_amt, stk_ud and stkname's stk_name.
RankedStock ranked_stock(const db::Rows& r);

// The ranking of one list (the rows the page cache of the list holds).
// Throws db::Error.
std::vector<ReportRow> ranking_list(db::Connection& comb, const RepQuery& q, const ListSpec& list, RankBy by);

// The nine cells of rank `rank`: No., stock, close, change, change %, high,
// low, lots, value in 100 millions. The previous close (base) is close -
// change, in single precision as stored; up, down and flat compare the
// close with it. A base of 0 leaves the percentage cell empty. Over a range
// the high and low cells compare with the base only; on one day the limit
// codes colour them too.
ReportRow ranking_row(int rank, const RankedStock& s, bool range);

// The column layout of the rankings, with the list names of the market option.
std::vector<ReportColumn> ranking_columns();
const std::array<std::array<std::string, 2>, 4>& market_list_names();

}  // namespace reports
