#pragma once
// The margin and short-sale mark lists on the report frame: for one trading
// day the stocks whose marks of wisescan are set and whose balance that day
// is above a bound, in code order.
//
// Level lists, listed stocks in list 1 and OTC stocks in list 2:
//   F_rep_25 "融資高檔股票"  ts "H", margin balance ts_today_qty above 3000
//   F_rep_26 "融資低檔股票"  ts "L", margin balance above 3000
//   F_rep_27 "融券高檔股票"  ch "H", short balance ch_today_qty above 2000
//   F_rep_28 "融券低檔股票"  ch "L", short balance above 2000
//   F_rep_29..32 "融資高/融券高" .. "融資低/融券低": ts and ch "H"/"L" in the
//       four pairs, short balance above 1000; both balances shown
// Sudden changes, both markets together, rises ("U") in list 1 and falls
// ("D") in list 2, the day's balance above 2000:
//   F_rep_55 "融資暴增/減"  ts_big, ts_today_qty and ts_last_qty
//   F_rep_56 "融券暴增/減"  ch_big, ch_today_qty and ch_last_qty
//
// The lists read the stored marks (the recomputation of the screening flags
// sets them). In the level lists a stock without a stkname row, or of
// neither market, is left out; the sudden-change lists show it by its code.
// A marked stock without an alldata row of the day is never listed. Cells:
// row number, stock, close (limit closes on red / deep green), change,
// volume and balances as bare whole numbers; a figure the day lacks is a
// blank cell. No Qt here.

#include "reports/frame/report_def.h"

namespace reports {

extern const ReportDef kMarginHighList;
extern const ReportDef kMarginLowList;
extern const ReportDef kShortHighList;
extern const ReportDef kShortLowList;
extern const ReportDef kHighHighList;
extern const ReportDef kHighLowList;
extern const ReportDef kLowHighList;
extern const ReportDef kLowLowList;
extern const ReportDef kMarginSuddenList;
extern const ReportDef kShortSuddenList;

// Registers the mark-list windows and their date query dialogs.
void register_level_lists();

}  // namespace reports
