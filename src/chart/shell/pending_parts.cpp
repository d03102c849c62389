#include "chart/shell/pending_parts.h"

#include "chart/shell/f_pan.h"

namespace chart {

// The keys have their own part (keyboard.cpp); this stand-in only serves
// a build without it and gives way to it.
__attribute__((weak)) void poll_keys(f_pan&) {}

void build_pane_backgrounds(f_pan&) {}

void show_index_comment(f_pan&) {}

// The traffic-light button.
void f_pan::C_light_Click() {}

}  // namespace chart
