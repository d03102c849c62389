#pragma once
// The margin and short-sale rankings on the report frame.
//
//   F_rep_23 "融資增/減排行"   the stocks whose margin balance rose most
//                              (list 1) and fell most (list 2) over one day
//                              or a range of days: per stock the sums of
//                              ts_buy, ts_sale and of the daily balance
//                              changes ts_today_qty - ts_last_qty.
//   F_rep_24 "融券增/減排行"   the same on the short sales: ch_buy, ch_sale,
//                              ch_today_qty - ch_last_qty.
//   F_rep_62 "融資使用率排行"  one day's margin usage m_diff: the highest
//                              (list 1) and the lowest above 0 (list 2);
//                              the rate is cached as its plain number and
//                              shown "##0.00%".
//   F_rep_13 "券資比排行"      one day's short-to-margin ratio
//                              ch_today_qty / ts_today_qty (margin balance
//                              above 0), highest first, one list over both
//                              grids, 50 places at opening.
//
// Each list takes the first rep_top stocks with the ties at the last place;
// a stock without a row on the last day is left out and the ranks close up.
// The close, its limit code and the change are the last day's; the change
// of a range is the sum of the daily changes. Market filter 上市 / 上櫃 /
// 合併 (合併 also ranks codes without a stkname row). The grouped sums go
// through the connection's own scratch table (refill_local_temp).
// No Qt here.

#include "reports/frame/report_def.h"

namespace reports {

extern const ReportDef kMarginChangeRanking;
extern const ReportDef kShortChangeRanking;
extern const ReportDef kMarginUsageRanking;
extern const ReportDef kShortMarginRatioRanking;

// Registers the ranking windows and their query dialogs.
void register_margin_rankings();

}  // namespace reports
