// Stand-ins of the later parts' engines and overlays: each draws nothing
// until its part moves its real definition to its own folder.

#include "chart/render/overlay_hooks.h"

namespace chart {

void draw_inout_marks(f_pan&) {}
void draw_pan5(f_pan&) {}

void calc_wr9_series(f_pan&) {}

void draw_cut_line(f_pan&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

void draw_pres_signals(f_pan&, int, std::string& sig) { sig.clear(); }
void draw_k_patterns(f_pan&, int&) {}
void C_prg1_Click(f_pan&) {}

}  // namespace chart
