#pragma once
// Small helpers of the value functions that scan a period series: a checked
// read of one position and the date text of a bar.

#include <span>
#include <string>

#include "common/format.h"
#include "strategy/eval/bar_store.h"
#include "strategy/eval/eval_error.h"

namespace strategy::eval {

// The value at position `pos` (0..250) of a column; EvalError (subscript)
// outside it.
inline float at_position(std::span<const float> column, int pos) {
    if (pos < 0 || pos > kNewest) throw EvalError(EvalError::subscript, "K線位置超出範圍");
    return column[static_cast<std::size_t>(pos)];
}

// A bar's date number as the range values show it ("1130102").
inline std::string date_text(float date) { return common::single_text(date); }

}  // namespace strategy::eval
