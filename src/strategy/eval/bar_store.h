#pragma once
// The bars of the stock being evaluated, in every period of the strategy
// language, as the value functions read them.
//
// Period slots 0..10: the 5, 10, 15, 20, 30, 60, 90 and 135-minute bars,
// then day, week and month bars. Each slot is a window of positions 0..250:
// position 250 is the newest bar, and a slot with c bars holds them at
// positions 251 - c .. 250. Columns: 0 date number, 1 open, 2 high, 3 low,
// 4 close, 5 change, 6 bar time (end time hhmm for minutes, 1330 for days,
// the week of the year for weeks, the month for months), 7 volume.
//
// Three chip stores hold the day, week and month bars with the chip columns
// of the day table (the `chip` column names below); period letters A, B and
// C read them.
//
// aggregate_bars() zeroes the whole store first: positions below a stock's
// bars hold 0, never another stock's bars. Readers check the bar count and
// answer their own no-data value.

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "indicators/bars.h"

namespace strategy::eval {

inline constexpr int kSlots = 11;
inline constexpr int kPositions = 251;  // 0..250
inline constexpr int kNewest = 250;
inline constexpr int kBarCols = 8;
inline constexpr int kChipStores = 3;
inline constexpr int kChipCols = 24;

// Slots of the longer periods.
inline constexpr int kDaySlot = 8;
inline constexpr int kWeekSlot = 9;
inline constexpr int kMonthSlot = 10;
inline constexpr int kMaxWeekBars = 100;
inline constexpr int kMaxMonthBars = 62;

// Columns of a period slot.
namespace col {
inline constexpr int date = 0, open = 1, high = 2, low = 3, close = 4, change = 5, time = 6, volume = 7;
}

// Columns of a chip store.
namespace chip {
inline constexpr int date = 0, open = 1, high = 2, low = 3, close = 4, volume = 5, amount = 6;
inline constexpr int f_diff = 7, t_diff = 8, s_diff = 9;     // net buying: foreign, trusts, dealers
inline constexpr int f_baln = 10, t_baln = 11, s_baln = 12;  // their balances
inline constexpr int in_qty = 13, out_qty = 14;              // volume at the bid, at the ask
inline constexpr int margin = 15, short_sale = 16, day_trade = 17;
inline constexpr int per = 18, turnover = 19, f_total = 20, f_rate = 21;
inline constexpr int limit = 22;      // 4 limit up, 5 limit down, 1 / 2 those limits opened
inline constexpr int big_order = 23;  // big-order buying minus selling
}  // namespace chip

// The chip columns 6..23 of one day row (elements 0..5 are not used).
using ChipCells = std::array<float, kChipCols>;

// A stock's rows as loaded for a run, oldest first.
struct StockRows {
    ind::Bars day;                 // date number, prices, change (stk_diff), volume
    std::vector<ChipCells> chips;  // one per day row, or none: the chip stores then stay empty
    ind::Bars five;                // five-minute rows; hhmm is the slot's end time (905 .. 1330)
};

// One period's columns as the value functions read them.
struct PeriodSeries {
    std::span<const float> date, open, high, low, close, volume;
    int count = 0;                       // bars at positions 251 - count .. 250
    std::span<const float> change = {};  // the slots' change column; empty for the chip stores
};

class BarStore {
public:
    BarStore();

    // Builds the slots whose character of `slot_mask` is "1" (slot 0 first;
    // a shorter mask asks for nothing beyond its end) and the chip stores
    // from the rows; everything else is zero with a bar count of 0.
    void aggregate_bars(const StockRows& rows, std::string_view slot_mask);

    int bar_count(int slot) const { return counts_[static_cast<std::size_t>(slot)]; }
    // Positions 0..250 of one column of a slot.
    std::span<const float> column(int slot, int col) const;

    // Chip stores: 0 day, 1 week, 2 month.
    int chip_count(int store) const { return chip_counts_[static_cast<std::size_t>(store)]; }
    std::span<const float> chip_column(int store, int col) const;

    // The series of period index p (1..3 the chip stores, 4..14 the slots p -
    // 4). Throws EvalError for any other p.
    PeriodSeries series(int p) const;

private:
    // The newest bars of `bars` from index `first` on; column 6 is fixed_time
    // when it is not negative, else each bar's hhmm.
    void place(int slot, const ind::Bars& bars, int first, int fixed_time = -1);
    std::vector<float> bars_;
    std::vector<float> chips_;
    std::array<int, kSlots> counts_{};
    std::array<int, kChipStores> chip_counts_{};
};

// The opening slot times and bar end times of minute slot s (1..7), as
// whole numbers hhmm.
std::span<const int> opening_slots(int s);
std::span<const int> bar_end_times(int s);

}  // namespace strategy::eval
