#pragma once
// Procedures of other parts of the chart window that the shell's poller and
// navigation call. They do nothing until those parts are in place; each then
// moves to its own part's file (and f_pan::C_light_Click with it).
//   poll_keys               the chart's keys, run on every tick of the poller
//                           after the keyboard gate has set key_poll_on
//   build_pane_backgrounds  paints and saves the 15 pane backgrounds
//   show_index_comment      computes and shows the index commentary of ana_date

namespace chart {

class f_pan;

void poll_keys(f_pan& w);
void build_pane_backgrounds(f_pan& w);
void show_index_comment(f_pan& w);

}  // namespace chart
