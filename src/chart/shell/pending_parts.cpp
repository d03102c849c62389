#include "chart/shell/pending_parts.h"

namespace chart {

void show_index_comment(f_pan&) {}

}  // namespace chart
