#pragma once
// The limit lists of one trading day on the report frame, every row of the
// day that carries the limit code, in code order, without a bound:
//   F_rep_8 "漲/跌停個股" report 8: closed at the limit up ("4", list 1) and
//           at the limit down ("5", list 2); 合併 at opening.
//   F_rep_9 "漲/跌停打開個股" report 9: the limit up opened ("1", list 1) and
//           the limit down opened ("2", list 2); 上市 at opening.
// The market filter keeps both lists to the listed or the OTC stocks; with
// 合併 stocks without a stkname row are listed too (their name empty).
// The page count follows the longer list. A previous close of 0 leaves the
// percentage cell empty.

#include "reports/frame/report_def.h"

namespace reports {

extern const ReportDef kLimitList;
extern const ReportDef kLimitsOpenedList;

}  // namespace reports
