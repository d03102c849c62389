#pragma once
// Bar aggregations of the chart's series, named by their rule:
//   - day bars with a day without trade drawn flat at the previous close
//     (flat_at_previous_close);
//   - week and month bars that close where a period key changes, built one
//     day at a time from the oldest (PeriodBarsByKeyChange): the chart keys
//     weeks on calendar_week_key (calendar_bars.h: year and week, so days a
//     year apart never join) and months on their month number (year and
//     month). key_change_bars_from_newest.h walks from the newest day with
//     its own price rules instead (the open and low of days without trade);
//   - minute bars merged from five-minute rows by a table of start slots,
//     walked from the oldest row, each bar labelled with its start slot's
//     label (minute_bars_by_slot_starts); minute_bars_by_slot_table
//     (slot_table_minute_bars.h) walks from the newest row and labels a bar
//     with the end time of its stretch.
// Weeks and months by the calendar are in calendar_bars.h, the
// recomputation's minute bars by row count in recompute_bars.h. All values are single precision, stored through
// float at every step.

#include <cstdint>
#include <span>
#include <vector>

#include "indicators/bars.h"
#include "indicators/single.h"

namespace ind {

// One day row as stored: prices are 0 on a day without trade.
struct DayPrices {
    double open = 0, high = 0, low = 0, close = 0;
    double volume = 0;
};

// Open, high, low and close of a day bar. A day with a close above 0 keeps
// its stored prices; a day without trade (close 0 or below) is a flat bar at
// `previous_close`, the close of the bar before (0 for the first bar).
struct DayBarPrices {
    float open = 0, high = 0, low = 0, close = 0;
};
inline DayBarPrices flat_at_previous_close(const DayPrices& day, float previous_close) {
    if (day.close > 0)
        return {single_lanes(day.open), single_lanes(day.high), single_lanes(day.low), single_lanes(day.close)};
    return {previous_close, previous_close, previous_close, previous_close};
}

// How a day without trade (close 0 or below) reaches its period's high and low.
enum class NoTradeDay {
    flat_at_previous_close,  // as its flat day bar: the previous close
    as_stored,               // with its stored high and low
};

// How an extra column of a period bar (trades, chip columns) is formed from
// the values of its days.
enum class ExtraRule {
    sum,   // a single-precision running sum
    last,  // the last day's value
};

// Week or month bars from day rows in date order, one row at a time. A bar
// holds a run of days with the same period key and closes where the key
// changes; with calendar_week_key a week that spans New Year is two bars and
// two days a year apart with the same week number are two bars.
//   - The first bar opens at the first day's open (0 when it has none), its
//     high starts from 0 and its low from 999999.
//   - A later bar opens at its first day's open, or at the previous close
//     when the day has none; its high and low start from that day's high and
//     low, or from the open where they are 0.
//   - Each day raises the high and lowers the low (a low of 0 is skipped); a
//     day without trade takes part as `NoTradeDay` says.
//   - The close is the last close above 0 (it carries over into the next
//     bar while a bar has none; 0 before the first trade).
//   - Volume and the `sum` extras are running single-precision sums; a
//     `last` extra is the value of the bar's last day.
//   - A bar carries the `date` given with its last day; its change is its
//     close minus the close of the bar before it (minus 0 for the first bar).
// Every bar of the history is kept, so a caller that keeps only the newest
// still has the true change of its oldest kept bar.
class PeriodBarsByKeyChange {
public:
    explicit PeriodBarsByKeyChange(NoTradeDay no_trade, std::vector<ExtraRule> extras = {});

    // Adds one day: its period key, the date number its bar carries when it
    // is the bar's last day, its prices and its extra values (one per extra
    // rule; missing ones count as 0).
    // (Inline, and stored through single_lanes(), which gives single()'s
    // floats: the loader adds every day of a history to three of them.)
    [[gnu::always_inline]] void add(int key, int32_t date, const DayPrices& day, std::span<const double> extras = {}) {
        if (!in_bar_ || key != key_) open_bar(key, day);
        date_ = date;
        volume_ = single_lanes(double(volume_) + day.volume);
        for (std::size_t k = 0; k < rules_.size(); ++k) {
            const double v = k < extras.size() ? extras[k] : 0.0;
            extras_[k] = single_lanes(rules_[k] == ExtraRule::sum ? double(extras_[k]) + v : v);
        }
        float high = single_lanes(day.high), low = single_lanes(day.low);
        if (day.close > 0) {
            close_ = single_lanes(day.close);
        } else if (no_trade_ == NoTradeDay::flat_at_previous_close) {
            high = low = close_;
        }
        if (high > high_) high_ = high;
        if (low > 0 && low < low_) low_ = low;
    }
    // Closes the bar being built (nothing when no day was added since).
    void finish();
    // Room for `bars` bars in every column, grown no more on the way there.
    void reserve(std::size_t bars);

    // The closed bars, oldest first (hhmm 0); extra(k) is the column of
    // extra rule k, index for index beside them.
    const Bars& bars() const { return bars_; }
    const std::vector<float>& extra(int k) const { return extra_cols_[static_cast<std::size_t>(k)]; }

private:
    NoTradeDay no_trade_;
    std::vector<ExtraRule> rules_;
    Bars bars_;
    std::vector<std::vector<float>> extra_cols_;

    // Closes the bar being built, if any, and opens the bar of `key` at `day`.
    void open_bar(int key, const DayPrices& day);
    void close_bar();

    bool started_ = false;  // a day has been added
    bool in_bar_ = false;   // a bar is being built
    int key_ = 0;
    int32_t date_ = 0;
    float open_ = 0, high_ = 0, low_ = 0, close_ = 0, volume_ = 0;
    std::vector<float> extras_;
};

// The table of start slots for one minute period: a row whose slot time
// equals `start` opens a bar that carries `label` as its time.
struct SlotStart {
    float start = 0;
    float label = 0;
};

// Five-minute rows as the chart holds them: single-precision columns, index
// 0 a row of zeros, rows 1..count oldest first; `time` is the slot's end
// time (905 for the slot from 09:00).
struct MinuteRows {
    std::span<const float> date, open, high, low, close, time, volume;
};

// Minute bars, written into the same layout: index 0 a hidden bar, bars
// 1..n oldest first; `time` is the bar's label.
struct MinuteBarColumns {
    std::span<float> date, open, high, low, close, change, time, volume;
};

// Merges rows 1..count into minute bars and returns their number n. A row
// whose time is a start slot opens a bar: its date, open, high, low and
// close, the slot's label, its volume, and its change from the row before.
// A later row raises the high, lowers the low, sets the close, adds its
// volume and makes the change its close minus the close before the bar's
// first row. Rows before the first start slot merge the same way into bar 0,
// which starts from zeros. Every column of `out` needs count + 1 places
// (at least bars 0..n are written); `rows` needs indexes 0..count.
int minute_bars_by_slot_starts(const MinuteRows& rows, int count, std::span<const SlotStart> starts,
                               const MinuteBarColumns& out);

}  // namespace ind
