#include "indicators/calendar_month_bars.h"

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

}  // namespace

Bars month_bars_by_calendar_month(const Bars& day, int end, int max_bars) {
    Bars out;
    end = std::min(end, day.size() - 1);
    if (end < 0 || max_bars <= 0) return out;
    out.reserve(static_cast<std::size_t>(max_bars));

    // Walk back from the newest row, so only the kept months are visited.
    int i = end;
    while (i >= 0 && out.size() < max_bars) {
        const int key = month_key(day.date[std::size_t(i)]);
        const int newest = i;
        float high = day.high[std::size_t(i)], low = day.low[std::size_t(i)];
        while (i > 0 && key >= 0 && month_key(day.date[std::size_t(i) - 1]) == key) {
            --i;
            high = std::max(high, day.high[std::size_t(i)]);
            low = std::min(low, day.low[std::size_t(i)]);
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

}  // namespace ind
