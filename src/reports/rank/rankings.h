#pragma once
// The market rankings on the report frame, twins that differ only in the
// figure they rank by:
//   F_rep_1 "成交量排行"  report 1, ranked by the lots traded;
//   F_rep_2 "成交金額排行" report 2 (window caption "成交金額排行榜"), ranked
//           by the value traded.
// Each lists the stocks of one trading day or of a date range, listed and
// OTC in two lists, one market alone, or both together in one list.

#include "reports/frame/report_def.h"

namespace reports {

extern const ReportDef kVolumeRanking;
extern const ReportDef kTurnoverRanking;

}  // namespace reports
