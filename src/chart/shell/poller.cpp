// The command and keyboard poller of the chart window (Timer1, every 100 ms).

#include "chart/shell/f_pan.h"

namespace chart {

void f_pan::Timer1_Timer() {}

}  // namespace chart
