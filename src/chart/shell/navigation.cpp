// Stock navigation and the period switches of the chart window.

#include "chart/shell/f_pan.h"

namespace chart {

void f_pan::C_day_Click() {}

void f_pan::C_week_Click() {}

void f_pan::C_month_Click() {}

}  // namespace chart
