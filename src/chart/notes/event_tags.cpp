#include "chart/notes/event_tags.h"

#include "chart/shell/f_pan.h"

namespace chart {

void show_event_tags(f_pan&) {}

}  // namespace chart
