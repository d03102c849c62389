#pragma once
// The information panel's settings (now.ifo).

namespace chart {

class f_pan;

// Reads the information panel's items from now.ifo.
void load_info_items(f_pan& w);

}  // namespace chart
