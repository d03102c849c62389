#pragma once
// The daily price-move lists and the rankings over days on the report frame
// (F_rep_8, F_rep_9, F_rep_12, F_rep_48, F_rep_49, F_rep_53) and their query
// dialogs.

namespace reports {

// Registers the report windows and their query dialogs by their names.
void register_day_reports();

}  // namespace reports
