#include "strategy/eval/bar_store.h"

#include <algorithm>
#include <optional>

#include "common/dates.h"
#include "indicators/calendar_bars.h"
#include "indicators/single.h"
#include "indicators/slot_table_minute_bars.h"
#include "strategy/eval/eval_error.h"

namespace strategy::eval {

namespace {

struct SlotTable {
    std::vector<int> opening, ends;
};

int hhmm_of(int minutes) { return minutes / 60 * 100 + minutes % 60; }

// The slot tables of the minute periods: bars open at 09:05 and every period
// after it up to 13:30; the end times of the 10- to 30-minute bars run from
// 09:00 in steps of the period while below 13:30 (so the last 20-minute bar
// ends at 13:40); the longer periods have fixed tables.
std::array<SlotTable, 8> make_slot_tables() {
    std::array<SlotTable, 8> t;
    const int periods[] = {10, 15, 20, 30};
    for (int s = 1; s <= 4; ++s) {
        const int period = periods[s - 1];
        for (int m = 9 * 60 + 5; m <= 13 * 60 + 30; m += period) t[s].opening.push_back(hhmm_of(m));
        for (int m = 9 * 60; m < 13 * 60 + 30;) {
            m += period;
            t[s].ends.push_back(hhmm_of(m));
        }
    }
    t[5] = {{905, 1005, 1105, 1205, 1305}, {1000, 1100, 1200, 1300, 1330}};
    t[6] = {{905, 1035, 1205}, {1030, 1200, 1330}};
    t[7] = {{905, 1120}, {1115, 1330}};
    return t;
}

const std::array<SlotTable, 8>& slot_tables() {
    static const std::array<SlotTable, 8> t = make_slot_tables();
    return t;
}

std::optional<common::Date> date_of(float number) { return common::date_from_number(static_cast<int>(number)); }

// Which chip columns of a week or a month are the sum of its days; the others
// (balances, ratios, the limit state) are those of its last day.
constexpr bool summed_chip(int c) {
    return c == chip::volume || c == chip::amount || c == chip::f_diff || c == chip::t_diff || c == chip::s_diff ||
           c == chip::in_qty || c == chip::out_qty || c == chip::day_trade || c == chip::turnover ||
           c == chip::big_order;
}

}  // namespace

std::span<const int> opening_slots(int s) { return slot_tables().at(static_cast<std::size_t>(s)).opening; }
std::span<const int> bar_end_times(int s) { return slot_tables().at(static_cast<std::size_t>(s)).ends; }

BarStore::BarStore()
    : bars_(static_cast<std::size_t>(kSlots * kBarCols * kPositions)),
      chips_(static_cast<std::size_t>(kChipStores * kChipCols * kPositions)) {}

std::span<const float> BarStore::column(int slot, int c) const {
    return {bars_.data() + (static_cast<std::size_t>(slot) * kBarCols + static_cast<std::size_t>(c)) * kPositions,
            static_cast<std::size_t>(kPositions)};
}

std::span<const float> BarStore::chip_column(int store, int c) const {
    return {chips_.data() + (static_cast<std::size_t>(store) * kChipCols + static_cast<std::size_t>(c)) * kPositions,
            static_cast<std::size_t>(kPositions)};
}

PeriodSeries BarStore::series(int p) const {
    if (p >= 1 && p <= 3) {
        const int s = p - 1;
        return {chip_column(s, chip::date),
                chip_column(s, chip::open),
                chip_column(s, chip::high),
                chip_column(s, chip::low),
                chip_column(s, chip::close),
                chip_column(s, chip::volume),
                chip_count(s)};
    }
    if (p >= 4 && p <= 14) {
        const int s = p - 4;
        return {column(s, col::date),  column(s, col::open),   column(s, col::high), column(s, col::low),
                column(s, col::close), column(s, col::volume), bar_count(s),         column(s, col::change)};
    }
    throw EvalError(EvalError::subscript, "週期代碼不在 A 到 N 之間");
}

void BarStore::place(int slot, const ind::Bars& bars, int first, int fixed_time) {
    const int n = std::min(bars.size() - first, kNewest);
    float* base = bars_.data() + static_cast<std::size_t>(slot) * kBarCols * kPositions;
    const auto cell = [&](int c, int pos) -> float& {
        return base[static_cast<std::size_t>(c) * kPositions + static_cast<std::size_t>(pos)];
    };
    const int oldest = bars.size() - n;
    for (int i = oldest; i < bars.size(); ++i) {
        const auto u = static_cast<std::size_t>(i);
        const int pos = kNewest - (bars.size() - 1 - i);
        cell(col::date, pos) = static_cast<float>(bars.date[u]);
        cell(col::open, pos) = bars.open[u];
        cell(col::high, pos) = bars.high[u];
        cell(col::low, pos) = bars.low[u];
        cell(col::close, pos) = bars.close[u];
        cell(col::change, pos) = bars.change[u];
        cell(col::time, pos) = fixed_time >= 0 ? static_cast<float>(fixed_time) : static_cast<float>(bars.hhmm[u]);
        cell(col::volume, pos) = bars.volume[u];
    }
    counts_[static_cast<std::size_t>(slot)] = n;
}

void BarStore::aggregate_bars(const StockRows& rows, std::string_view slot_mask) {
    std::fill(bars_.begin(), bars_.end(), 0.0f);
    std::fill(chips_.begin(), chips_.end(), 0.0f);
    counts_.fill(0);
    chip_counts_.fill(0);
    const auto asked = [&](int s) { return static_cast<std::size_t>(s) < slot_mask.size() && slot_mask[s] == '1'; };

    if (asked(0)) place(0, rows.five, 0);
    for (int s = 1; s <= 7; ++s) {
        if (!asked(s)) continue;
        place(s,
              ind::minute_bars_by_slot_table(rows.five, rows.five.size() - 1, opening_slots(s), bar_end_times(s),
                                             kNewest),
              0);
    }

    const int last_day = rows.day.size() - 1;
    if (asked(kDaySlot)) place(kDaySlot, rows.day, 0, 1330);

    // Weeks and months: the oldest one may lack days before the loaded rows,
    // so it is left out. The bar time is the week of the year / the month.
    const bool chips = !rows.chips.empty() && rows.chips.size() == rows.day.date.size();
    ind::Bars weeks, months;
    if (asked(kWeekSlot) || chips) {
        weeks = ind::week_bars_by_calendar_week(rows.day, last_day, kMaxWeekBars + 1);
        for (std::size_t i = 0; i < weeks.hhmm.size(); ++i) {
            const auto d = date_of(static_cast<float>(weeks.date[i]));
            weeks.hhmm[i] = static_cast<int16_t>(d ? common::week_of_year(*d) : 0);
        }
        if (asked(kWeekSlot)) place(kWeekSlot, weeks, 1);
    }
    if (asked(kMonthSlot) || chips) {
        months = ind::month_bars_by_calendar_month(rows.day, last_day, kMaxMonthBars + 1);
        for (std::size_t i = 0; i < months.hhmm.size(); ++i) {
            const auto d = date_of(static_cast<float>(months.date[i]));
            months.hhmm[i] = static_cast<int16_t>(d ? d->month : 0);
        }
        if (asked(kMonthSlot)) place(kMonthSlot, months, 1);
    }
    if (!chips) return;

    // Chip stores: each period bar with the chip columns of its days. The
    // days of bar j are those after bar j - 1's last day up to its own.
    const auto fill_chips = [&](int store, const ind::Bars& periods, int first, int max_bars) {
        const int n = std::min(periods.size() - first, max_bars);
        float* base = chips_.data() + static_cast<std::size_t>(store) * kChipCols * kPositions;
        const auto cell = [&](int c, int pos) -> float& {
            return base[static_cast<std::size_t>(c) * kPositions + static_cast<std::size_t>(pos)];
        };
        int day_index = last_day;
        for (int j = periods.size() - 1; j >= periods.size() - n; --j) {
            const auto u = static_cast<std::size_t>(j);
            const int pos = kNewest - (periods.size() - 1 - j);
            cell(chip::date, pos) = static_cast<float>(periods.date[u]);
            cell(chip::open, pos) = periods.open[u];
            cell(chip::high, pos) = periods.high[u];
            cell(chip::low, pos) = periods.low[u];
            cell(chip::close, pos) = periods.close[u];
            cell(chip::volume, pos) = periods.volume[u];
            while (day_index > 0 && rows.day.date[static_cast<std::size_t>(day_index)] > periods.date[u]) --day_index;
            const int newest_day = day_index;
            const int32_t before = j > 0 ? periods.date[u - 1] : INT32_MIN;
            for (int c = chip::amount; c < kChipCols; ++c) {
                float v = 0;
                if (summed_chip(c)) {
                    for (int d = newest_day; d >= 0 && rows.day.date[static_cast<std::size_t>(d)] > before; --d)
                        v = ind::single(double(v) +
                                        rows.chips[static_cast<std::size_t>(d)][static_cast<std::size_t>(c)]);
                } else {
                    v = rows.chips[static_cast<std::size_t>(newest_day)][static_cast<std::size_t>(c)];
                }
                cell(c, pos) = v;
            }
        }
        chip_counts_[static_cast<std::size_t>(store)] = n;
    };
    fill_chips(0, rows.day, 0, kNewest);
    fill_chips(1, weeks, 1, kMaxWeekBars);
    fill_chips(2, months, 1, kMaxMonthBars);
}

}  // namespace strategy::eval
