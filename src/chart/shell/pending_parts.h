#pragma once
// Procedures of other parts of the chart window that the shell's poller
// calls. They do nothing until those parts are in place; each then moves to
// its own part's file.
//   show_index_comment      computes and shows the index commentary of ana_date

namespace chart {

class f_pan;

void show_index_comment(f_pan& w);

}  // namespace chart
