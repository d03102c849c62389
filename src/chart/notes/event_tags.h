#pragma once
// The daily event tags of the shown stock in the information panel.

namespace chart {

class f_pan;

// Writes the event tags of cur_stk on last_data_date into P_info.
void show_event_tags(f_pan& w);

}  // namespace chart
