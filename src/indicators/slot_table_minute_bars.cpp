#include "indicators/slot_table_minute_bars.h"

#include <algorithm>

#include "indicators/single.h"

namespace ind {

namespace {

int bar_end_time(int time, std::span<const int> ends) {
    for (int e : ends) {
        if (e >= time) return e;
    }
    return time;
}

}  // namespace

Bars minute_bars_by_slot_table(const Bars& five, int end, std::span<const int> opening, std::span<const int> ends,
                               int max_bars) {
    Bars out;
    end = std::min(end, five.size() - 1);
    if (end < 0 || max_bars <= 0) return out;
    out.reserve(static_cast<std::size_t>(max_bars));
    const auto opens = [&](int time) { return std::find(opening.begin(), opening.end(), time) != opening.end(); };

    bool building = false;
    Bar bar;
    double volume = 0;
    for (int i = end; i >= 0 && out.size() < max_bars; --i) {
        const auto u = static_cast<std::size_t>(i);
        const int time = five.hhmm[u];
        if (!building) {
            building = true;
            bar = Bar{};
            bar.date = five.date[u];
            bar.hhmm = static_cast<int16_t>(bar_end_time(time, ends));
            bar.open = five.open[u];
            bar.high = five.high[u];
            bar.low = five.low[u];
            bar.close = five.close[u];
            volume = whole_even(five.volume[u]);
        } else {
            bar.high = std::max(bar.high, five.high[u]);
            bar.low = std::min(bar.low, five.low[u]);
            volume = whole_even(volume + five.volume[u]);
        }
        if (!opens(time)) continue;
        bar.open = five.open[u];
        bar.volume = static_cast<float>(volume);
        const double before = i > 0 ? five.close[u - 1] : 0.0;
        bar.change = single(double(bar.close) - before);
        out.append(bar);
        building = false;
    }
    reverse_bars(out);
    return out;
}

}  // namespace ind
