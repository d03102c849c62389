#include "indicators/calendar_bars.h"

#include <algorithm>
#include <optional>

#include "common/dates.h"
#include "indicators/single.h"

namespace ind {

namespace {

// Calendar year and month of a date number; -1 for a number that is no date.
int month_key(int32_t date) {
    const std::optional<common::Date> d = common::date_from_number(date);
    if (!d) return -1;
    return d->year * 100 + d->month;
}

// The bars of rows whose neighbours share a key (a key below 0 joins no
// other row), walking back from the newest row so that only the kept
// periods are visited.
Bars bars_by_calendar_key(const Bars& day, int end, int max_bars, int (*key_of)(int32_t)) {
    Bars out;
    end = std::min(end, day.size() - 1);
    if (end < 0 || max_bars <= 0) return out;
    out.reserve(static_cast<std::size_t>(max_bars));

    int i = end;
    while (i >= 0 && out.size() < max_bars) {
        const int key = key_of(day.date[std::size_t(i)]);
        const int newest = i;
        float high = 0, low = 999999;
        for (;;) {
            high = std::max(high, day.high[std::size_t(i)]);
            low = std::min(low, day.low[std::size_t(i)]);
            if (i == 0 || key < 0 || key_of(day.date[std::size_t(i) - 1]) != key) break;
            --i;
        }
        const int oldest = i--;
        float volume = 0;
        for (int j = oldest; j <= newest; ++j) volume = single(double(volume) + day.volume[std::size_t(j)]);
        Bar b;
        b.date = day.date[std::size_t(newest)];
        b.open = day.open[std::size_t(oldest)];
        b.high = high;
        b.low = low;
        b.close = day.close[std::size_t(newest)];
        b.volume = volume;
        out.append(b);
    }
    reverse_bars(out);
    for (int k = 0; k < out.size(); ++k) {
        const auto u = static_cast<std::size_t>(k);
        out.change[u] = k == 0 ? 0.0f : single(double(out.close[u]) - out.close[u - 1]);
    }
    return out;
}

}  // namespace

int calendar_week_key(int32_t date) {
    const std::optional<common::Date> d = common::date_from_number(date);
    if (!d) return -1;
    return d->year * 100 + common::week_of_year(*d);
}

Bars week_bars_by_calendar_week(const Bars& day, int end, int max_bars) {
    return bars_by_calendar_key(day, end, max_bars, calendar_week_key);
}

Bars month_bars_by_calendar_month(const Bars& day, int end, int max_bars) {
    return bars_by_calendar_key(day, end, max_bars, month_key);
}

}  // namespace ind
