#include "radar/run_state.h"

namespace radar {

RunHost& no_host() {
    static RunHost none;
    return none;
}

const SeriesView& RunState::series_of(int period) const {
    static const SeriesView none;
    switch (period) {
    case 1: return day_bars;
    case 2: return week_bars;
    case 3: return month_bars;
    default: return period >= 4 && period <= 11 ? min_bars[period - 4] : none;
    }
}

void RunState::start_stock() {
    series_rows.fill(SeriesRow{});
    cross_dir = 0;
}

}  // namespace radar
