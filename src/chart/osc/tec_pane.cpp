// The sub-pane dispatcher and the scroll bar over the indicator list.

#include "chart/shell/f_pan.h"

namespace chart {

void f_pan::VScroll1_Change() {}

}  // namespace chart
