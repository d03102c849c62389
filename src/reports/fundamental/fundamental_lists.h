#pragma once
// The fundamental screening lists of one trading day on the report frame:
//   F_rep_15 "本益比排行" report 15: the stocks ranked by their P/E ratio
//            (alldata.stk_brate), highest first, the first rep_top (1 to
//            3,000) of the listed market, the OTC market or both merged, one
//            list over both grids, 50 rows a page. Stocks without a ratio
//            (0 or less) or without a close are never ranked; with 合併 a
//            stock without a stkname row is ranked too, its name empty.
//   F_income_hl "營收創新高/低個股" report 58: the stocks whose previous-month
//            revenue is their first to third highest of record (list 1, by
//            rank, then code) or lowest (list 2), as wisescan.mon_self_arg
//            delivers it. A stock without its day row shows blank figures.
//   F_rep_59 "股價低於淨值個股" report 59: the stocks that closed below their
//            net value per share, listed (list 1) and OTC (list 2) in code
//            order; a stock without a stkname row has no market and is in
//            neither list.
// The lists of 58 and 59 have no bound; their page count follows the longer
// list.

#include "reports/frame/report_def.h"

namespace reports {

extern const ReportDef kPeRanking;
extern const ReportDef kRevenueHighLowList;
extern const ReportDef kNetValueList;

// Registers the report windows and their query dialogs by their names.
void register_fundamental_lists();

}  // namespace reports
