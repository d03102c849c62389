#include "radar/min_bars.h"

namespace radar {

void load_min_bars(RunState& state, const std::string& min_flags) {
    (void)min_flags;
    state.min_bars.fill(SeriesView());
}

}  // namespace radar
