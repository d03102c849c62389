#pragma once
// The volume ranking F_rep_1 ("成交量排行"): the stocks of one trading day or
// of a date range ranked by the lots traded, listed and OTC in two lists,
// one market alone, or both together in one list.

#include "reports/frame/report_def.h"

namespace reports {

extern const ReportDef kVolumeRanking;

}  // namespace reports
