#pragma once
// The cells the signal lists share, read from a row of their statement:
// the row number, the stock ("code name"), the close and the change
// (columns stk_no, stk_name, stk_c, stk_diff, stk_ud), and figures shown as
// bare whole numbers. No Qt here.

#include "data/db/connection.h"
#include "reports/frame/report_def.h"

namespace reports {

// Row number, stock, close and change. A close without its limit mark is
// black on white, whichever way the stock moved.
ReportRow signal_price_cells(int n, const db::Rows& r);

// A figure as a bare whole number in `fore`; blank when the day has none.
ReportCell signal_figure_cell(const db::Rows& r, const char* column, Rgb fore);

}  // namespace reports
