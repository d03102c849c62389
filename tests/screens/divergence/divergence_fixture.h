#pragma once
// Day series for the divergence scan. peak_days(): 60 weekdays from 2
// January 2018 that drift around 50, rise to a high of 60.5 on day 48 (K
// near 92), ease back, climb again and end with a bar that reaches a new
// high of 61 but closes near its low (K about 58): with KD(9) over day bars
// and the default window the scan finds a rising divergence whose earlier
// peak is day 48, working slot 88. trough_days() is the same series upside
// down (prices 120 - p): a falling divergence at the same slot.

#include <string>
#include <vector>

#include "indicators/bars.h"
#include "support/data_folder.h"

namespace divergence_test {

inline std::vector<test_support::day_bar> peak_days(bool upside_down = false) {
    const auto keys = test_support::weekday_keys({2018, 1, 2}, 60);
    std::vector<test_support::day_bar> days;
    for (int d = 1; d <= 60; ++d) {
        double o, h, l, c;
        if (d == 60) {
            o = 59.9, h = 61, l = 57.8, c = 58;
        } else {
            c = d <= 40   ? 50 + (d % 2 ? 0.3 : -0.3)
                : d <= 48 ? 50 + (d - 40) * 1.25
                : d <= 53 ? 60 - (d - 48) * 0.6
                          : 57 + (d - 53) * 0.45;
            o = c - 0.2, h = c + 0.5, l = c - 0.5;
        }
        if (upside_down) {
            const double nh = 120 - l, nl = 120 - h;
            o = 120 - o, c = 120 - c, h = nh, l = nl;
        }
        days.push_back({keys[std::size_t(d - 1)], o, h, l, c, 1000});
    }
    return days;
}

inline std::vector<test_support::day_bar> trough_days() { return peak_days(true); }

// Day rows with equal open, high, low and close, dated as weekdays from 2
// January 2018.
inline ind::Bars flat_rows(const std::vector<float>& closes) {
    const auto keys = test_support::weekday_keys({2018, 1, 2}, int(closes.size()));
    ind::Bars b;
    for (std::size_t i = 0; i < closes.size(); ++i) {
        const float c = closes[i];
        b.append(ind::Bar{.date = *common::date_number_from_key(keys[i]), .open = c, .high = c, .low = c, .close = c});
    }
    return b;
}

}  // namespace divergence_test
