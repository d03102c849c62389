#pragma once
// Candle shapes, chip ratios, average direction values and previous waves of
// the stock being evaluated (candles.cpp, registered by add_candles).

#include "strategy/eval/bar_store.h"

namespace strategy::eval {

// The N-th wave high (or low) of period p (4..14) counting back from the
// newest bar, with d bars on either side that it must not be beaten by (ties
// allowed), and its figure by selector: 1 high, 2 low, 3 distance from the
// newest bar, 4 volume, 5 upper shadow, 6 lower shadow, 7 change from the
// bar before, 8 close, 9 open, any other 0. Candidates run from position
// 250 - d down to the stock's oldest bar; after a wave point the next
// candidate is d + 1 bars older. With fewer than N wave points the figure is
// that of the position where the walk stopped (250 - d when the stock has
// fewer than d bars). Throws EvalError (subscript) for p outside 4..14 or a
// test window or figure below position 0.
float find_prev_wave(const BarStore& bars, int p, bool high, int n, int d, int selector);

}  // namespace strategy::eval
