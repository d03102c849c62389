#pragma once
// The daily price-move lists on the report frame (F_rep_8, F_rep_9,
// F_rep_48, F_rep_49) and their query dialogs.

namespace reports {

// Registers the report windows and their query dialogs by their names.
void register_day_reports();

}  // namespace reports
