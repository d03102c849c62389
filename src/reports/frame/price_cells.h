#pragma once
// The close and change cells that the rankings and the signal lists share.
// The day is up when the close lies above the previous close (base), down
// below it, unchanged otherwise; both are single-precision figures as
// alldata stores them. No Qt here.

#include <string>

#include "reports/frame/report_def.h"

namespace reports {

// The close "###0.00": red up, dark green down, black unchanged; at the
// limit-up price (ud "4") white on red, at the limit-down price ("5") white
// on green. The back follows the limit code alone.
ReportCell close_cell(double close, double base, const std::string& ud);

// The change: "△0.50" red up, "▽1.50" dark green down (no sign),
// "　0.00" black unchanged.
ReportCell change_cell(double change, double close, double base);

}  // namespace reports
