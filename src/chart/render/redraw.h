#pragma once
// The fixed repaint sequences of the chart window.
//   redraw_all         every change of what the chart shows ends with it: the
//                      main pane with its overlays, the axis columns and the
//                      four sub-panes show the current state afterwards.
//   repaint_tec_panes  the sub-panes (axis columns and charts) alone.
//   paint_all          all sixteen pane painters, after a layout or
//                      background change.
//   close_min_form     takes the minute-period chooser F_minuate out of the
//                      always-on-top band and closes it (the day, week and
//                      month switches call it before they redraw).

namespace chart {

class f_pan;

void redraw_all(f_pan& w);
void repaint_tec_panes(f_pan& w);
void paint_all(f_pan& w);
void close_min_form(f_pan& w);

}  // namespace chart
