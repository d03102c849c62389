#pragma once
// The rankings over more than one trading day, on the report frame. Each
// computation empties the scratch table temp and fills it anew.
//   F_rep_53 "波段漲/跌幅排行" report 53: the change of the close between two
//            different days (rep_date the first, rep_date2 the last) of the
//            stocks above "1000" with a close above 0 on both days; list 1
//            the largest rises in per cent, list 2 the largest falls, the
//            first rep_top each with the ties; market filter, 上市 at
//            opening, from the third-newest trading day to the newest. temp:
//            key1 code, key2 "0", num1 change, num2 first close, num3 last
//            close, num4 change in per cent.
//   F_rep_12 "上市股票當沖比排行" report 12: the day-trading ratio (lots
//            day-traded over lots traded) of the listed shares over a day or
//            a range, one list over both grids, 50 a page, the first rep_top
//            with the ties, top 50 at opening. temp: key1 code, key2 "0",
//            num1 lots, num2 change, num3 ratio, num4 highest high, num5
//            lowest low, num6 lots day-traded, over the days that traded. A
//            ranked share is shown with its close and limit code of the last
//            day; a share without a row on that day is left out and the
//            ranks close up.

#include "reports/frame/report_def.h"

namespace reports {

extern const ReportDef kSwingRanking;
extern const ReportDef kDayTradeRanking;

}  // namespace reports
