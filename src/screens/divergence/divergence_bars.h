#pragma once
// The working window of the indicator divergence scan and its chart: one
// stock's newest bars of a period (day, week or month) up to a date in slots
// 1..100 (slot 100 the newest, slot 0 never filled), each with its date
// code, prices and one indicator value (K of KD, the DIF of MACD, or RSI).
//
// Date codes are numbers: a day is its date number (941227, 1070625), a week
// the ROC year * 100 + its Sunday-start week number (9452, 10725; the week
// across New Year is two bars), a month the ROC year * 100 + month (9412,
// 10706). Values are single precision.
//
// Every load starts from a cleared window, so no slot ever keeps a value of
// an earlier stock: slots the load does not fill hold zeros, and the
// indicator column holds values only from `first_computed` on. The scan and
// the chart each keep a DivergenceWork of their own.

#include <array>
#include <string>
#include <string_view>

#include "indicators/bars.h"

namespace screens::divergence {

inline constexpr int kWorkSlots = 100;
enum WorkColumn { col_date = 0, col_open, col_high, col_low, col_close, col_ind };
using WorkBar = std::array<float, 6>;
using WorkBars = std::array<WorkBar, kWorkSlots + 1>;

enum class Period { day, week, month };
// "d" gives day, "w" week, anything else month.
Period period_of(std::string_view text);
std::string_view period_text(Period p);

struct DivergenceWork {
    std::string scan_code;  // the stock's day table in user.fan
    std::string scan_date;  // the newest date_key loaded
    int bar_count = 0;      // bars wanted in the window
    int first_slot = 1;     // 101 - bar_count, at least 1: where the calculators start
    // -1 when the stock has fewer bars of the period up to scan_date than
    // bar_count, else 0.
    int short_flag = 0;
    // The newest bars of each period, oldest first, their `date` holding the
    // date code; only the loaded period's are filled (the day bars always).
    ind::Bars day_bars, week_bars, month_bars;
    WorkBars work_bars{};
    // The lowest slot whose indicator value the last calculation wrote;
    // kWorkSlots + 1 when it wrote none.
    int first_computed = kWorkSlots + 1;

    const ind::Bars& bars_of(Period p) const;
};

// bar_count and first_slot set together.
void set_window(DivergenceWork& w, int bar_count);

// The day rows to read for `count` bars of a period: count days, or enough
// days to hold count + 1 whole weeks (7 a week) or months (31 a month), so
// the oldest period kept is complete.
int day_rows_needed(Period p, int count);

// The newest `limit` rows of the code's day table dated on or before the
// date_key, oldest first (date as a date number, prices and volume). Throws
// db::Error when the table is missing or unreadable.
ind::Bars read_day_rows(const std::string& code, const std::string& date_key, int limit);

// Fills the period's bars from day rows (oldest first) and the window from
// them: not short, slots 101 - count..100 (never below slot 1) take the
// newest bars; short, the n bars fill slots 101 - n..100 and the slots below
// them down to 101 - count repeat the earliest bar. Clears the window first.
void fill_work_bars(DivergenceWork& w, Period p, int count, const ind::Bars& days);

// Reads the stock's rows up to scan_date and fills the window (above).
// Throws db::Error.
void load_stk_bars(DivergenceWork& w, Period p, int count);

// The calculators write the indicator column from their first computed slot
// to slot 100, reading the prices of slots first_slot..100 only, and set
// first_computed. A period below 1 or a first slot past 100 writes nothing.
//
// K of KD(n): 50 at slot first_slot + n, then K = (2 K + RSV) / 3 with RSV
// over the n bars ending at each slot (a window without a price range keeps
// K).
void calc_kd(DivergenceWork& w, int n);
// DIF of the fast and slow averages: both seeded with the mean close of
// their periods ending at the seed slot first_slot + max(fast, slow) - 1
// (the seed DIF goes there), then E = ((n - 1) E + 2 C) / (n + 1).
void calc_macd(DivergenceWork& w, int fast, int slow);
// RSI(n) of the plain n-change means (indicators/rsi_window_mean.h) from slot
// first_slot + n, 50 before it.
void calc_rsi(DivergenceWork& w, int n);

}  // namespace screens::divergence
