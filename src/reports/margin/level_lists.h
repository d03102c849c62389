#pragma once
// The margin and short-sale level lists on the report frame: for one
// trading day the stocks whose level mark of wisescan is set and whose
// balance that day is above a bound, listed stocks in list 1 and OTC stocks
// in list 2, each in code order.
//
//   F_rep_25 "融資高檔股票"  ts "H", margin balance ts_today_qty above 3000
//   F_rep_26 "融資低檔股票"  ts "L", margin balance above 3000
//   F_rep_27 "融券高檔股票"  ch "H", short balance ch_today_qty above 2000
//
// The lists read the stored marks (the recomputation of the screening flags
// sets them). A stock without a stkname row, or of neither market, is left
// out; so is a marked stock without an alldata row of the day. Cells: row
// number, stock, close (limit closes on red / deep green), change, volume
// and balance as bare whole numbers. No Qt here.

#include "reports/frame/report_def.h"

namespace reports {

extern const ReportDef kMarginHighList;
extern const ReportDef kMarginLowList;
extern const ReportDef kShortHighList;

// Registers the level-list windows and their date query dialogs.
void register_level_lists();

}  // namespace reports
