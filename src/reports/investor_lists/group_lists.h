#pragma once
// The investor-group signal lists: for one trading day and one investor
// group (rep_target, held in RepQuery::market), two lists side by side,
// buying on the left and selling on the right, each row with the day's
// quote and the same figure of every group side by side.
//
//   F_rep_54 法人連日買/賣超  the group's streak of net buying (selling) in
//       wisescan at least the day count (rep_days, held in RepQuery::top),
//       the longest first, ties in code order
//   F_rep_57 法人絕對買/賣超  the group's absolute mark in wisescan 'B' ('S'),
//       in code order
//
// Group codes: 1 外資, 2 投信, 3 自營商, 4 主力 (report 54 only), 5 大單.
// A code names its columns through a fixed table; any other code is
// refused. A marked stock without an alldata row on the day is left out.
// No Qt here.

#include <string>
#include <vector>

#include "reports/frame/report_def.h"

namespace reports {

// The rows of list 1 or 2. Throws ReportError for a group the report does
// not have, db::Error.
std::vector<ReportRow> streak_list(db::Connection& comb, const std::string& date, int group, int days, int list);
std::vector<ReportRow> absolute_list(db::Connection& comb, const std::string& date, int group, int list);

extern const ReportDef kStreaks;
extern const ReportDef kAbsolute;

// Whether report `number` (54 or 57) has the group code.
bool has_investor_group(int number, int code);

// Registers the windows and their query dialogs.
void register_group_lists();

}  // namespace reports
