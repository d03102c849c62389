#pragma once
// The minute series of the evaluated stock and day (periods "D" to "K").

#include <string>

#include "radar/run_state.h"

namespace radar {

// Builds the minute periods flagged "1" in `min_flags` into state.min_bars.
// The minute loader has no reading yet: every period holds no bar.
void load_min_bars(RunState& state, const std::string& min_flags);

}  // namespace radar
