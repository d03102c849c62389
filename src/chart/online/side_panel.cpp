// The side panel of the chart window (quote grid and its buttons).

#include "chart/shell/f_pan.h"

namespace chart {

// One shot, 200 ms after the window opened: the side panel's layout.
void f_pan::Timer5_Timer() { Timer5.set_enabled(false); }

}  // namespace chart
