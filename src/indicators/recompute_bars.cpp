#include "indicators/recompute_bars.h"

#include <algorithm>

#include "indicators/single.h"

namespace ind {

namespace {

// Fills the change column: close minus the previous bar's close, 0 first.
void fill_change(Bars& b) {
    for (int i = 0; i < b.size(); ++i) {
        b.change[static_cast<std::size_t>(i)] =
            i == 0 ? 0.0f : single(double(b.close[std::size_t(i)]) - b.close[std::size_t(i) - 1]);
    }
}

}  // namespace

void minute_bars_by_row_groups(const Bars& five, int end, int group, int max_bars, Bars& bars) {
    end = std::min(end, five.size() - 1);
    if (end < 0 || group < 1 || max_bars < 1) {
        bars.clear();
        return;
    }
    const int count = std::min(max_bars, (end + 1) / group);
    bars.resize(static_cast<std::size_t>(count));
    for (int k = count; k >= 1; --k) {             // oldest bar first
        const int newest = end - group * (k - 1);  // row group*(k-1)+1 counted from the newest
        const int oldest = newest - group + 1;
        float high = 0, low = 999999, volume = 0;
        for (int j = oldest; j <= newest; ++j) {
            const auto x = static_cast<std::size_t>(j);
            high = std::max(high, five.high[x]);
            low = std::min(low, five.low[x]);
            volume = single_sum(volume, five.volume[x]);
        }
        Bar b;
        b.date = five.date[std::size_t(newest)];
        b.hhmm = std::size_t(newest) < five.hhmm.size() ? five.hhmm[std::size_t(newest)] : int16_t{0};
        b.open = five.open[std::size_t(oldest)];
        b.high = high;
        b.low = low;
        b.close = five.close[std::size_t(newest)];
        b.volume = volume;
        bars.set(std::size_t(count - k), b);
    }
    fill_change(bars);
}

Bars minute_bars_by_row_groups(const Bars& five, int end, int group, int max_bars) {
    Bars bars;
    minute_bars_by_row_groups(five, end, group, max_bars, bars);
    return bars;
}

// 100 bars of at most 12 rows read no more than 1,200 rows.
void minute_bars_by_row_count(const Bars& five, int end, RcMinuteBars& out) {
    minute_bars_by_row_groups(five, end, 3, rc_min_slots, out.m15);
    minute_bars_by_row_groups(five, end, 6, rc_min_slots, out.m30);
    minute_bars_by_row_groups(five, end, 12, rc_min_slots, out.m60);
}

RcMinuteBars minute_bars_by_row_count(const Bars& five, int end) {
    RcMinuteBars out;
    minute_bars_by_row_count(five, end, out);
    return out;
}

}  // namespace ind
