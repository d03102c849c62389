// The tool buttons of the chart window and the sub-pane count box.

#include "chart/shell/f_pan.h"

namespace chart {

void f_pan::T_tec_num_Change() {}

}  // namespace chart
