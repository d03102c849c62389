#include "chart/shell/time_tables.h"

#include <algorithm>

#include "common/dates.h"

namespace chart {

namespace {
constexpr int kOpen = 9 * 60;  // 09:00 in minutes
constexpr int kLastStart = 13 * 60 + 25;
constexpr int kClose = 13 * 60 + 30;

int hhmm_number(int minutes) { return minutes / 60 * 100 + minutes % 60; }
}  // namespace

std::array<std::string, 57> make_slot_times() {
    std::array<std::string, 57> t;
    for (int k = 1; k <= 55; ++k) t[k] = common::hhmm_text(kOpen + 5 * (k - 1));
    t[56] = "1330";
    return t;
}

std::array<std::int16_t, 501> make_slot_of_minute() {
    std::array<std::int16_t, 501> t{};
    for (int h = 9; h <= 13; ++h) {
        for (int m = 0; m < 60; ++m) t[100 * (h - 9) + m] = static_cast<std::int16_t>(2 + 12 * (h - 9) + m / 5);
    }
    return t;
}

void fill_slot_hhmm(std::array<std::array<std::int16_t, 61>, 3>& slot_hhmm) {
    for (int c = 1; c <= 54; ++c) slot_hhmm[2][c] = static_cast<std::int16_t>(hhmm_number(kOpen + 5 + 5 * (c - 1)));
    slot_hhmm[2][55] = 1330;
}

MinSlotTable make_min_slot_table() {
    MinSlotTable t;
    for (std::size_t i = 0; i < kMinSlotPeriods.size(); ++i) {
        const int p = kMinSlotPeriods[i];
        t.start[i].fill("0000");
        t.label[i].fill("0000");
        for (int k = 1; k <= kSlotListLen; ++k) {
            const int start = kOpen + 5 + (k - 1) * p;
            if (start > kLastStart) break;
            t.start[i][k - 1] = common::hhmm_text(start);
            t.label[i][k - 1] = common::hhmm_text(std::min(kOpen + k * p, kClose));
        }
    }
    return t;
}

}  // namespace chart
