#pragma once
// Hand-made bar series for the radar's tests.

#include <vector>

#include "radar/run_state.h"

namespace radar_test {

// A daily series of n bars built column by column (values oldest first, the
// last at place 250); dates are 1130101 + i. With kMinColumns columns it is a
// minute series instead (volume in column 0, no dates).
struct Days {
    int n;
    int columns;
    std::vector<float> data;
    explicit Days(int count, int column_count = radar::kDayColumns)
        : n(count), columns(column_count), data(static_cast<std::size_t>(column_count * count), 0) {
        if (columns != radar::kDayColumns) return;
        std::vector<float> dates;
        for (int i = 0; i < n; ++i) dates.push_back(static_cast<float>(1130101 + i));
        set(0, dates);
    }
    // Sets the newest v.size() values of a column.
    void set(int column, const std::vector<float>& v) {
        const int from = n - static_cast<int>(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) data[column * n + from + static_cast<int>(i)] = v[i];
    }
    void fill(int column, float v) { set(column, std::vector<float>(static_cast<std::size_t>(n), v)); }
    radar::SeriesView view() const { return radar::SeriesView(data.data(), columns, n, n - 1 - radar::kNewest, n); }
    void bind(radar::RunState& s) const { s.day_bars = view(); }
};

// A gently rising, wavy market of n bars: closes, highs, lows, opens, volumes.
inline Days wavy(int n) {
    Days d(n);
    std::vector<float> c, h, l, o, v;
    for (int i = 0; i < n; ++i) {
        const float x = 50 + 0.05f * i + 3 * static_cast<float>((i % 17) - 8) / 8;
        c.push_back(x);
        o.push_back(x - 0.2f);
        h.push_back(x + 0.5f);
        l.push_back(x - 0.6f);
        v.push_back(1000 + 37.0f * (i % 11));
    }
    d.set(4, c);
    d.set(1, o);
    d.set(2, h);
    d.set(3, l);
    d.set(5, v);
    return d;
}

}  // namespace radar_test
