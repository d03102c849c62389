#pragma once
// Flow values of a stock: the short-term swing change, the money flow and
// the in/out flow of the day chip store (how much money entered or left,
// from the change against the share of the volume traded at the ask);
// registered by add_flows (value_table.h).

#include "strategy/eval/bar_store.h"
#include "strategy/eval/eval_state.h"

namespace strategy::eval {

// The change of the day chip close k bars back from the most recent swing
// high or low of the n bars before it, in percent (a fall from the high is
// negative); 0 when neither move dominates.
float swing_change(const BarStore& bars, int k, int n);

// Money flow of the n bars ending k bars back: kind 1 the money-flow index
// (two decimals, rounded down), any other kind the money-flow ratio (three
// decimals, rounded down); 0 with too few bars or n < 2.
float calc_mfi(const BarStore& bars, int p, int k, int kind, int n);

// The in/out flow of the day chip store. A position i is valid when it holds
// a bar, the close before it is not 0 and it has inner or outer volume:
//   flow(i) = (0.75 r - (outer / (inner + outer) - 0.5) / 0.35 * 0.07) * volume
// with r the change of the close as a fraction of the previous close.
//
// calc_inout: line 2 the flow of each valid position 2..250, line 1 the
// running sum (restarting after a zero close) lifted so that its lowest
// value is 0; the buffer is emptied first.
void calc_inout(EvalState& st, const BarStore& bars);
// The flow k bars back; 0 at a position that is not valid.
float inout_amount(const BarStore& bars, int k);
// The step of the cumulative line at k back, in percent of its range over
// the newest 50 positions; 0 without a range.
float inout_change(EvalState& st, const BarStore& bars, int k);
// Where the cumulative line at k back lies within its range over the newest
// 50 positions; -1 without a range. Sets the rank dates.
float inout_rank(EvalState& st, const BarStore& bars, int k);
// The largest (`largest`) or smallest flow of the n positions ending k back,
// with its date and the runner-up in the range side results; -99999 (99999)
// and a runner-up of -99999 (99999) when there is none.
float inout_extreme(EvalState& st, const BarStore& bars, int k, int n, bool largest);

}  // namespace strategy::eval
