#include "chart/shell/pending_parts.h"

#include "chart/shell/f_pan.h"

namespace chart {

void show_index_comment(f_pan&) {}

// The traffic-light button.
void f_pan::C_light_Click() {}

}  // namespace chart
