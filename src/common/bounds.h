#pragma once
// Fixed sizes of the system's series and lists. A series holds its bars in rows
// 1..kMax*Bars; row 0 is not a bar, so the array has kMax*Bars + 1 rows
// (the *Rows constants). Lists numbered from 1 likewise.

namespace common {

// Daily bars (and the display series of any period): rows 0..10000.
inline constexpr int kMaxDayBars = 10000;
inline constexpr int kDaySeriesRows = kMaxDayBars + 1;  // 10,001

// Weekly bars: rows 0..3000.
inline constexpr int kMaxWeekBars = 3000;
inline constexpr int kWeekSeriesRows = kMaxWeekBars + 1;  // 3,001

// Monthly bars: rows 0..500.
inline constexpr int kMaxMonthBars = 500;
inline constexpr int kMonthSeriesRows = kMaxMonthBars + 1;  // 501

// The shared stock list `stk_list`: slots 0..2000; slot 0 is the stock handed to
// the chart, slots 1..2000 the list, which ends at the first empty slot.
inline constexpr int kStockListSlots = 2001;
inline constexpr int kMaxStockListEntries = kStockListSlots - 1;  // 2,000

// Rows of one report list (the selection store holds entries 1..1500).
inline constexpr int kMaxReportRows = 1500;

}  // namespace common
