#pragma once
// The stock intraday viewer's stop lines: the shown day condensed into
// five-minute bars and stored in the stock's table of minuate.fan, the
// newest stored bars merged into half-hour bars, a parabolic stop and
// reverse over them, and the shown day's nine half-hourly stop levels.
//
// Five-minute slots are those of common/dates.h: slot k (1..53) runs from
// 09:00 + 5(k - 1) minutes for five minutes, slot 54 from 13:25:00 to
// 13:39:59, each stored under the time it starts ("0900" .. "1325"). A half
// hour is six slots of one day: half h (0..8) holds slots 6h + 1 .. 6h + 6,
// so the grouping follows the dates and labels of the rows, not their count.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "indicators/sar.h"
#include "screens/intraday/intraday_chart.h"
#include "screens/intraday/tick_day.h"

namespace ui {
class Canvas;
}

namespace screens::intraday {

inline constexpr int kFiveMinRows = 1620;      // thirty days of 54 slots
inline constexpr int kHalfHourBars = 270;      // thirty days of nine half hours
inline constexpr int kFirstSearchedBar = 200;  // the shown day is looked for from this bar on
inline constexpr int kDayHalves = 9;

struct FiveMinBar {
    std::string stk_date, stk_hhmm;
    float o = 0, h = 0, l = 0, c = 0;
    std::int64_t qty = 0;
};

// The slot (1..54) of a trade time "hhmmss"; nothing before 09:00:00 and
// after 13:39:59.
std::optional<int> trade_slot(std::string_view stk_time);

// The day's bars from its trades in time order: a slot with trades gets
// their open, high, low, close and lots; a slot without trades after the
// first traded one stays flat at the close before it with 0 lots; slots
// before the first traded one are left out (they have no price).
std::vector<FiveMinBar> build_day_slots(const std::vector<Trade>& trades, const std::string& date);

// Writes the bars into the code's table of minuate.fan (created when
// missing) in one transaction: the row of each bar's date and label is
// updated, or added. Rows under other labels or dates stay. Throws db::Error.
void store_5min_bars(std::string_view code, const std::vector<FiveMinBar>& bars);

// The newest `max_rows` rows of the code's table, oldest first. No table: no
// rows. Throws db::Error.
std::vector<FiveMinBar> read_newest_5min_bars(std::string_view code, int max_rows = kFiveMinRows);

struct HalfHourBar {
    std::string stk_date, stk_hhmm;  // those of its first five-minute bar
    int half = 0;                    // 0 (09:00) .. 8 (13:00)
    float o = 0, h = 0, l = 0, c = 0;
    std::int64_t qty = 0;
};
// The half-hour bars of the rows (oldest first), the newest kHalfHourBars
// kept. Rows whose label names no slot are left out.
std::vector<HalfHourBar> make_30min_bars(const std::vector<FiveMinBar>& rows);

// The parameters of sar.inf (n, step, limit), or 5, 0.02 and 0.2 when the
// file is missing or damaged; an n outside 1..269 or a step or limit that is
// not positive also falls back to these.
ind::SarParams read_stop_params();

// The stops of each half-hour bar: [i] for bars[i]; 0 where no stop is in
// force. No stops at all with fewer bars than n.
std::vector<ind::SarStop> calc_stop_line(const std::vector<HalfHourBar>& bars, const ind::SarParams& p);

// The shown day's levels by half hour, when the day's first bar is numbered
// kFirstSearchedBar or later (the newest bar is number kHalfHourBars, so
// about the seven newest days are found); nothing for another day.
struct DayStops {
    std::array<std::optional<ind::SarStop>, kDayHalves> half;
    std::optional<ind::SarStop> last;  // that of the day's last half hour
};
DayStops day_stop_levels(const std::vector<HalfHourBar>& bars, const std::vector<ind::SarStop>& stops,
                         const std::string& date);

// A red line across each half hour at each of its stops above 0.
void draw_stop_lines(const IntradayView& v, const DayStops& day, ui::Canvas& P_main);

}  // namespace screens::intraday
