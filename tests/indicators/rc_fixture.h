#pragma once
// Small day series for the recomputation tests: trading days Monday to
// Friday from 4 January 2021, flat bars unless a test shapes them, and slot
// access in the recomputation's numbering (slot 150 = the newest bar).

#include <vector>

#include "common/dates.h"
#include "indicators/bars.h"
#include "indicators/recompute_calc.h"

namespace ind::test {

inline std::vector<int32_t> trading_days(int count, common::Date from = {2021, 1, 4}) {
    std::vector<int32_t> out;
    common::Date d = from;
    while (static_cast<int>(out.size()) < count) {
        const int wd = common::weekday(d);  // 1 = Sunday
        if (wd != 1 && wd != 7) out.push_back(common::date_number(d));
        d = common::add_days(d, 1);
    }
    return out;
}

struct DayFixture {
    Bars day;
    Chips chips;

    // `count` flat days at `price`, volume `volume`, chips 0.
    explicit DayFixture(int count, float price = 10.0f, float volume = 1000.0f) {
        for (int32_t date : trading_days(count)) {
            Bar b;
            b.date = date;
            b.open = b.high = b.low = b.close = price;
            b.volume = volume;
            day.append(b);
            chips.append(ChipRow{});
        }
    }

    int end() const { return day.size() - 1; }
    // Index of slot t (150 = the newest bar).
    std::size_t index(int slot) const { return static_cast<std::size_t>(end() - 150 + slot); }
    RcStock stock() const { return rc_stock(day, &chips, end()); }

    // A bar at slot t with the given prices.
    void set_bar(int slot, float o, float h, float l, float c) {
        const std::size_t i = index(slot);
        day.open[i] = o;
        day.high[i] = h;
        day.low[i] = l;
        day.close[i] = c;
    }
    // Closes along f(slot), bars flat at the close, change the close difference.
    template <class F>
    void set_closes(F f) {
        for (int t = 151 - day.size(); t <= 150; ++t) {
            const float c = static_cast<float>(f(t));
            set_bar(t, c, c, c, c);
            day.change[index(t)] = t > 151 - day.size() ? c - day.close[index(t - 1)] : 0.0f;
        }
    }
};

}  // namespace ind::test
