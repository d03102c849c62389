#include "chart/online/ticks.h"

#include "chart/shell/f_pan.h"

namespace chart {

void load_ticks(f_pan&, std::string&) {}

}  // namespace chart
