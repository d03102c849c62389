#pragma once
// The rankings of one trading day by a ratio to the previous close, on the
// report frame. Each computation empties the scratch table temp and fills it
// with one row per candidate (key1 the code, key2 "0", num1 the ratio as a
// fraction); rows whose previous close is 0 have no ratio and are left out.
//   F_rep_48 "漲/趺幅排行" report 48: the change ratio of the stocks that
//            traded and did not close at a limit; list 1 the largest rises,
//            list 2 the largest falls, each the first rep_top with the ties
//            at the boundary; market filter, 上市 at opening.
//   F_rep_49 "震幅排行" report 49: the range (high - low) over the previous
//            close of the stocks above "1100" that traded; list 1 the widest
//            listed stocks, list 2 the widest OTC stocks, exactly rep_top
//            each (stocks of another market or without stkname take no
//            rank).

#include "reports/frame/report_def.h"

namespace reports {

extern const ReportDef kRiseFallRanking;
extern const ReportDef kRangeRanking;

}  // namespace reports
