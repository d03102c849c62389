#pragma once
// The strategy program's values of sub-pane n (1..3) in that pane's legend
// labels L_d_data(5(n-1)) .. L_d_data(5n-1): value slots 3n .. 3n+2 at the
// cursor's bar in the first three labels, the other two left empty. A slot
// without a name, or a bar past the values kept, leaves its label blank.
// The values and the cursor's bar are read from the chart state s.

namespace chart {

class f_pan;
struct ChartState;

void show_prg_values(f_pan& w, const ChartState& s, int n);

}  // namespace chart
