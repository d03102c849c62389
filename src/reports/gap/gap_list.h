#pragma once
// The rising and falling gap list of one trading day on the report frame:
//   F_rep_61 "上升/下降缺口" report 61: the stocks that show three or more
//            rising price gaps (list 1) and three or more falling gaps
//            (list 2) and traded at least 200 lots, listed and OTC stocks
//            together, each list in code order, without a bound. The gap
//            counts arrive with the screening data (wisescan ju_spc and
//            jd_spc). A stock with both stands in both lists.
// The page count follows the longer list.

#include "reports/frame/report_def.h"

namespace reports {

extern const ReportDef kGapList;

// Registers the report window and its date query dialog by their names.
void register_gap_list();

}  // namespace reports
