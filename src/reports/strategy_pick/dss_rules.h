#pragma once
// What the four daily selections of the strategy window compute from the
// values they read: the strength stars, the 80-day position and the
// short-term swing of the in/out lists, the 10-day average volume of the
// trend-line lists and the two institutional tests. No Qt, no database.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reports::strategy_pick {

// 4 -> "☆☆☆☆" ... 1 -> "☆"; any other strength: "".
std::string star_text(double star);

// A threshold box read by a run: an empty or unreadable text means 0, else
// the leading number rounded to a whole number, halves to even (2.5 -> 2,
// 3.5 -> 4).
long threshold_of(std::string_view text);

// The screen form of a date as a panel title shows it: "1070625" ->
// "107/06/25", "930101" -> "93/01/01".
std::string slashed_shown(std::string_view shown);

struct Bar {
    float o = 0, h = 0, l = 0, c = 0;
};

// Where the close of bars[0] stands in the range of the bars (newest first):
// "##0%" of (C - L) / (H - L), or " ----" for a range of no width or no bars.
std::string position_text(const std::vector<Bar>& bars);

// The short-term swing of the closes (newest first, at most 80): the rise
// from the trough or the fall from the peak of the last 16 bars as "##0.0%",
// "0%", or "盤整" when neither stands out over all 16 bars. A peak or trough
// is confirmed when none of the five older bars that exist passes it; the
// look-back stops at the oldest bar read.
std::string swing_text(const std::vector<float>& closes);

// The 10-day average volume: the sum of up to ten volumes over 10, rounded
// to a whole number, halves to even (12345 -> 1234, 12355 -> 1236).
long ten_day_average(double volume_sum);

// The estimated institutional holding of a stock and its average cost.
struct Holding {
    double price = 0, hold = 0;
};
struct HoldingCost {
    double total = 0;    // H
    double average = 0;  // C, 0 when H is 0
};
HoldingCost holding_cost(const std::vector<Holding>& levels);

// The absolute-buying test: a day volume above 0 and net buying of 1000 or
// more, or of a quarter of the volume or more.
bool absolute_buying_passes(double net, double volume);
// Whether the share of the volume is shown in red (49.5 % and up).
bool absolute_share_is_red(double net, double volume);
// The share as "##0%" of the rounded percentage.
std::string absolute_share_text(double net, double volume);

}  // namespace reports::strategy_pick
