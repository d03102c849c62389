#include "indicators/recompute_bars.h"

#include <algorithm>
#include <optional>

#include "common/dates.h"
#include "indicators/single.h"

namespace ind {

namespace {

// Calendar year and Sunday-start week of a date number; -1 for a number that
// is no date (such a row forms a bar of its own).
int week_key(int32_t date) {
    const std::optional<common::Date> d = common::date_from_number(date);
    if (!d) return -1;
    return d->year * 100 + common::week_of_year(*d);
}

// Fills the change column: close minus the previous bar's close, 0 first.
void fill_change(Bars& b) {
    for (int i = 0; i < b.size(); ++i) {
        b.change[static_cast<std::size_t>(i)] =
            i == 0 ? 0.0f : single(double(b.close[std::size_t(i)]) - b.close[std::size_t(i) - 1]);
    }
}

}  // namespace

Bars week_bars_by_calendar_week(const Bars& day, int end, int max_bars) {
    Bars out;
    end = std::min(end, day.size() - 1);
    if (end < 0 || max_bars <= 0) return out;
    out.reserve(static_cast<std::size_t>(max_bars));

    // Walk back from the newest row, so only the kept weeks are visited.
    int i = end;
    int key = week_key(day.date[std::size_t(i)]);
    while (i >= 0 && out.size() < max_bars) {
        const int week = key;
        const int newest = i;
        float high = 0, low = 999999, volume = 0;
        int oldest = i;
        while (i >= 0) {
            const auto k = static_cast<std::size_t>(i);
            high = std::max(high, day.high[k]);
            low = std::min(low, day.low[k]);
            oldest = i--;
            if (i < 0) break;
            key = week_key(day.date[std::size_t(i)]);
            if (key != week || key < 0) break;
        }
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
    fill_change(out);
    return out;
}

RcMinuteBars minute_bars_by_row_count(const Bars& five, int end) {
    RcMinuteBars out;
    end = std::min(end, five.size() - 1);
    if (end < 0) return out;
    const int rows = std::min(end + 1, 12 * rc_min_slots);

    auto build = [&](int group, Bars& bars) {
        const int count = std::min(rc_min_slots, rows / group);
        bars.reserve(static_cast<std::size_t>(count));
        for (int k = count; k >= 1; --k) {             // oldest bar first
            const int newest = end - group * (k - 1);  // row group*(k-1)+1 counted from the newest
            const int oldest = newest - group + 1;
            float high = 0, low = 999999, volume = 0;
            for (int j = oldest; j <= newest; ++j) {
                const auto x = static_cast<std::size_t>(j);
                high = std::max(high, five.high[x]);
                low = std::min(low, five.low[x]);
                volume = single(double(volume) + five.volume[x]);
            }
            Bar b;
            b.date = five.date[std::size_t(newest)];
            b.hhmm = std::size_t(newest) < five.hhmm.size() ? five.hhmm[std::size_t(newest)] : int16_t{0};
            b.open = five.open[std::size_t(oldest)];
            b.high = high;
            b.low = low;
            b.close = five.close[std::size_t(newest)];
            b.volume = volume;
            bars.append(b);
        }
        fill_change(bars);
    };
    build(3, out.m15);
    build(6, out.m30);
    build(12, out.m60);
    return out;
}

}  // namespace ind
