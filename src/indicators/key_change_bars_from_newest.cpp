#include "indicators/key_change_bars_from_newest.h"

#include <algorithm>

namespace ind {

int key_change_bars_from_newest(const KeyedDayRows& rows, int end, std::span<KeyedBar> out) {
    if (end < 0 || out.empty()) return 0;
    const int max_bars = static_cast<int>(out.size());
    const std::size_t nsums = std::min<std::size_t>(rows.sums.size(), kMaxSummedColumns);

    // The bar being gathered, in double precision; stored as single when finished.
    double open = 0, high = 0, low = 999999, close = rows.close[end];
    std::array<double, kMaxSummedColumns> sums{};
    int32_t bar_date = rows.date[end];
    int32_t key = rows.key[end];
    float last_positive_close = 0;
    int written = 0;

    auto finish = [&]() {
        KeyedBar& b = out[written++];
        b.date = bar_date;
        b.open = static_cast<float>(open);
        b.high = static_cast<float>(high);
        b.low = static_cast<float>(low);
        b.close = static_cast<float>(close);
        b.sums = sums;
        return b.open;
    };

    for (int r = end; r >= 0; --r) {
        const float c = rows.close[r];
        if (c > 0) last_positive_close = c;
        if (rows.key[r] != key) {
            const float newer_open = finish();
            if (written == max_bars) return written;
            key = rows.key[r];
            bar_date = rows.date[r];
            high = rows.high[r];
            low = rows.low[r] > 0 ? rows.low[r] : newer_open;
            close = c > 0 ? c : newer_open;
            sums.fill(0);
        }
        open = rows.open[r] > 0 ? rows.open[r] : last_positive_close;
        if (rows.high[r] > high) high = rows.high[r];
        if (rows.low[r] > 0 && rows.low[r] < low) low = rows.low[r];
        for (std::size_t k = 0; k < nsums; ++k) sums[k] += rows.sums[k][r];
    }
    if (written > 0) finish();
    return written;
}

}  // namespace ind
