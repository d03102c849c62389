#pragma once
// The AO pane "ＡＯ" (indicator 35): the AO oscillator (indicators/ao.h) as a
// histogram standing on the zero line. Settings ao.inf (data_dir): the two
// periods P1 and P2; no dialog writes it, and while the data folder has none
// the pane takes the usual 5 and 34.
//
// The series starts P2 bars before first_bar (never before both means lie on
// bars 1 and up, and late enough that at most 849 rows reach end_bar). The
// band is the AO's range, widened by 5 % of it on each side, the AO of the
// bar before the first taking part. From the third row on, a bar is green
// when the AO of the bar before rose over the one before that, else red:
// the colour shows the change that ended at the previous bar.

namespace chart {

class f_pan;
struct ChartState;

void draw_ao_pane(f_pan& w, ChartState& s, int p);

}  // namespace chart
