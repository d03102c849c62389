#include "chart/tools/info_items.h"

#include "chart/shell/f_pan.h"

namespace chart {

void load_info_items(f_pan&) {}

}  // namespace chart
