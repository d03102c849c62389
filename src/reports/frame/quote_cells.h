#pragma once
// The cells of a day's quote that several reports show alike: the close,
// coloured by its move from the previous close and by the limit code, and
// the change with its arrow. No Qt here.

#include <string>

#include "reports/frame/report_def.h"

namespace reports {

// The close "###0.00": red when above the previous close `base`, green when
// below, black when equal; at the limit (limit code "4" up, "5" down) white
// on red or white on deep green.
ReportCell close_cell(double close, double base, const std::string& ud);

// The change: "△" and the change "###0.00" in red above the previous close,
// "▽" and its size in green below, "　0.00" in black when equal.
ReportCell change_cell(double change, double close, double base);

}  // namespace reports
