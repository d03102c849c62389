#pragma once
// The bar series of the support and resistance window: one stock's newest 100
// trading days and newest 100 calendar weeks, newest in slot 100, oldest in
// slot 1 (slot 0 is never shown), with the highest high, lowest low and
// largest volume of each series.
//
// A week is the run of neighbouring rows that share a week number (weeks
// start on Sunday, week 1 holds 1 January, so the week across New Year is two
// bars). A week bar has the open of its oldest day, the highest high and
// lowest low of its days, the close and date number of its newest day and the
// sum of their volumes; its change is its close minus the close of the week
// before it, rounded to two decimals, and for the oldest week read (the
// history ends there) its close minus its open.
//
// Every load starts from cleared slots: a short history leaves the older
// slots at zero, and `day_count` / `week_count` tell how many of the newest
// slots hold bars. Values are single precision.

#include <array>
#include <string>
#include <string_view>

#include "data/db/connection.h"

namespace screens::support {

// Columns of a bar slot, in the order the series keep them.
enum BarColumn { col_change = 0, col_open, col_high, col_low, col_close, col_volume, col_date };
using SrBar = std::array<float, 7>;
inline constexpr int kSrSlots = 100;
using SrBars = std::array<SrBar, kSrSlots + 1>;

struct SrSeries {
    SrBars day_bars{};
    SrBars week_bars{};
    float day_hi = 0, day_lo = 99999, day_vol_max = 0;
    float week_hi = 0, week_lo = 99999, week_vol_max = 0;
    int day_count = 0;   // slots 101 - day_count .. 100 hold day bars
    int week_count = 0;  // likewise for weeks
    std::string loaded_code;
};

// One row of a day table.
struct SrDayRow {
    std::string date;  // date_key
    double open = 0, high = 0, low = 0, close = 0, change = 0, volume = 0;
};

// Builds the two series from day rows handed in newest first. add() returns
// false once both series are full and no further row is needed.
class SrSeriesBuilder {
public:
    bool add(const SrDayRow& row);
    SrSeries finish(std::string code);

private:
    SrSeries s_;
    int day_next_ = kSrSlots, week_next_ = kSrSlots;
    bool started_ = false;
    int week_no_ = 0;
    double open_ = 0, high_ = 0, low_ = 0, close_ = 0, volume_ = 0;
};

// The date number of a date_key (941227, A70625 -> 1070625); 0 for a key that
// names no date.
float sr_date_number(std::string_view key);

// `load_stk_bars`: reads the rows of the code's day table in user.fan from
// '800000' on, newest first, until both series are full. The code must be a
// table name (checked by the caller against the database's tables). Throws
// db::Error when the table cannot be read.
SrSeries load_stk_bars(db::Connection& user, const std::string& code);

}  // namespace screens::support
