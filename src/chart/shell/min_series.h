#pragma once
// The five-minute series of the shown stock and the request for the bars of
// the chosen minute period.

namespace chart {

class f_pan;

// Loads the newest five-minute rows of cur_stk into min_series and posts the
// period chosen in the minute-period chooser in minute_period.
void load_min_series(f_pan& w);

}  // namespace chart
