#include "chart/shell/min_series.h"

#include "chart/shell/f_pan.h"

namespace chart {

void load_min_series(f_pan&) {}

}  // namespace chart
