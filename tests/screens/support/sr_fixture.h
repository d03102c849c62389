#pragma once
// A 100-day series with known support and resistance lines: highs rise and
// fall 0.4 a day between three peaks of exactly 50 at days 20, 45 and 70,
// fall 0.3 a day to day 85 and climb 0.1 a day to a newest close of 46.75.
// Lows are 2 below the highs; every candle rises by 1.5 from open to close. The only high
// pivots are the three peaks, so a horizontal resistance at 50 runs through
// them: a long-term line from day 20 and a medium-term one from day 45.

#include <cmath>
#include <string>
#include <vector>

#include "common/dates.h"
#include "screens/support/sr_series.h"
#include "support/data_folder.h"

namespace sr_test {

inline double peak_high(int day) {
    if (day <= 70) {
        const int dist = std::min({std::abs(day - 20), std::abs(day - 45), std::abs(day - 70)});
        return 50 - 0.4 * dist;
    }
    if (day <= 85) return 50 - 0.3 * (day - 70);
    return 45.5 + 0.1 * (day - 85);
}

// Day 1 is the oldest; the keys are 100 weekdays from 2 January 2018.
inline std::vector<test_support::day_bar> peak_days() {
    const auto keys = test_support::weekday_keys({2018, 1, 2}, 100);
    std::vector<test_support::day_bar> days;
    double before = 0;
    for (int d = 1; d <= 100; ++d) {
        const double h = peak_high(d), l = h - 2, o = l + 0.25, c = h - 0.25;
        days.push_back({keys[d - 1], o, h, l, c, 1000.0 + 10 * d, before > 0 ? c - before : 0});
        before = c;
    }
    return days;
}

// The same days as the chart's slots 1..100.
inline screens::support::SrBars peak_bars() {
    using namespace screens::support;
    SrBars bars{};
    const auto days = peak_days();
    for (int i = 1; i <= kSrSlots; ++i) {
        const auto& d = days[i - 1];
        bars[i] = {float(d.diff), float(d.o), float(d.h), float(d.l), float(d.c), float(d.qty), sr_date_number(d.date)};
    }
    return bars;
}

}  // namespace sr_test
