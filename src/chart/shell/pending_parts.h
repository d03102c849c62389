#pragma once
// Procedures of other parts of the chart window that the shell's poller
// calls. They do nothing until those parts are in place; each then moves to
// its own part's file (and f_pan::C_light_Click with it).
//   show_index_comment      computes and shows the index commentary of ana_date
//   f_pan::C_light_Click    the traffic-light button

namespace chart {

class f_pan;

void show_index_comment(f_pan& w);

}  // namespace chart
