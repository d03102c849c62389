#pragma once
// The institutional net-trading rankings on the report frame: for one
// trading day (or a date range) the stocks an institutional group bought
// most on balance (list 1) and sold most on balance (list 2), the first
// rep_top of each with the ties at the last place. A stock whose net is 0 is
// in neither list. Market filter 上市 / 上櫃 / 合併 (合併 also ranks stocks
// without a stkname row); the window opens on the latest day, 25 places,
// 上市.
//   F_rep_3 "外資買賣超"   foreign investors: f_buy, f_sale, f_diff, and the
//                          holding f_total and its ratio f_rate
//   F_rep_4 "投信買賣超"   investment trusts: t_buy, t_sale, t_diff
//   F_rep_5 "自營商買賣超" dealers: s_buy, s_sale, s_diff
//   F_rep_7 "三大法人買賣超" the three groups added together; a single day
//                          is ranked as a range of one day
// Over a range the figures are summed per stock (an empty sum counts as 0)
// and the close, limit code and holding are those of the last day; a stock
// without a row on the last day is left out and the ranks close up.
// Cells: rank, stock, close (limit closes white on red / deep green), change
// from the previous close, bought (red), sold (dark green) and net (red in
// list 1, dark green in list 2) as bare whole numbers.
//   F_rep_14 "外資持股比排行" the stocks of one day by foreign holding
//                          ratio f_rate (above 0), highest first, in one
//                          list over both grids, 50 places at opening; the
//                          cells of F_rep_3 with the net always red.
// No Qt here.

#include "reports/frame/report_def.h"

namespace reports {

extern const ReportDef kForeignNetRanking;
extern const ReportDef kTrustNetRanking;
extern const ReportDef kDealerNetRanking;
extern const ReportDef kAllNetRanking;
extern const ReportDef kHoldingRatioRanking;

// Registers the net-trading report windows and their query dialogs.
void register_net_reports();

}  // namespace reports
