#pragma once
// Registers the report windows (one ReportWindow under each report's name:
// "F_rep_1", ...) and the query dialogs of the ranking reports with the
// window registry. Safe to call more than once; call it before the main
// window loads.

namespace reports {

void register_windows();

}  // namespace reports
