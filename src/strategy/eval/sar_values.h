#pragma once
// The parabolic stop-and-reverse lines of a period series in the indicator
// buffer, and the values 回補價 (093) and 賣出價 (094), registered by
// add_sar (value_table.h).

#include "strategy/eval/bar_store.h"
#include "strategy/eval/eval_state.h"

namespace strategy::eval {

// Writes positions 100..251: line 1 the sell price of a long run, line 2 the
// cover price of a short run (the other line 0, except on a reversal bar,
// which keeps the crossed price beside the restart). The run starts at
// position 100 from the extreme of the n bars ending there, long when the
// close fell over them; a reversal restarts from the extreme of the n bars
// ending at the reversal bar. With fewer than 60 bars (every chip period)
// or n below 1, positions 240..250 of both lines hold -1.
void calc_sar(EvalState& st, const BarStore& bars, int p, int n, float step, float amax);

}  // namespace strategy::eval
