#pragma once
// The institutional signal lists: for one trading day, the stocks of a
// screening mark of wisescan in two lists side by side (buying on the
// left, selling on the right), each row with the day's quote and the
// institutions' figures from alldata. Every list is a description on the
// report frame: date-only query, as many rows as the data gives.
//
//   F_rep_47 法人同步買/賣超   fbs_mark "B" / "S", by fbs, the largest
//                               buying / the largest selling first
//
// A marked stock without an alldata row on the day is left out; a missing
// figure leaves its cell blank. No Qt here.

#include <string>
#include <vector>

#include "reports/frame/report_def.h"

namespace reports {

// The rows of list 1 (bought together) or 2 (sold together) on `date`.
// Throws db::Error.
std::vector<ReportRow> institutions_together_list(db::Connection& comb, const std::string& date, int list);

extern const ReportDef kInstitutionsTogether;

// Registers the windows and their query dialogs.
void register_institution_lists();

}  // namespace reports
