#pragma once
// Indicator calculations of the screening-flag recomputation. They look at a
// stock the way the recomputation does: 150 day slots, slot 150 being the
// recomputed day, slot 149 the trading day before it, and fixed result
// windows counted in those slots. Values are single-precision, rounded
// through float at every store. KD, W%R and MACD are the library's kernels
// (kd.h, macd.h) run from the slots given here; the chart runs the same
// kernels from a warm-up bar before the first bar on screen.
//
// A slot older than the stock's oldest loaded day holds no value (0). A
// calculation whose window reaches such a slot gives no result (nullopt),
// so the recomputation leaves that item's columns as they were.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "indicators/bars.h"
#include "indicators/recompute_bars.h"

namespace ind {

inline constexpr int rc_day_slots = 150;

// Oldest slot of a stock with `rows` day rows up to the recomputed day:
// 151 - rows when it has 150 or fewer, 0 when it has more.
int rc_oldest_slot(int rows);

// One stock on one recomputed day.
struct RcStock {
    const Bars* day = nullptr;             // day rows, oldest first (may hold more history)
    const Chips* chips = nullptr;          // chip columns beside `day`; may be null when no item needs them
    int end = -1;                          // index in `day` of the recomputed day (slot 150)
    int oldest = 151;                      // oldest slot holding a day of this stock
    const Bars* week = nullptr;            // rc_build_week_bars, when the weekly KD is wanted
    const RcMinuteBars* minute = nullptr;  // rc_build_minute_bars, when a minute KD is wanted

    bool has_days() const { return day != nullptr && end >= 0 && oldest <= rc_day_slots; }
    // Lowest slot that holds a day of this stock.
    int first_slot() const { return oldest < 1 ? 1 : oldest; }
    // Whether slots lo..150 all hold days of this stock.
    bool covers(int lo) const { return has_days() && lo >= first_slot(); }
    // Column value of slot t, 0 outside the stock's days.
    float at(const std::vector<float>& column, int t) const {
        if (t < first_slot() || t > rc_day_slots || !has_days()) return 0.0f;
        return column[static_cast<std::size_t>(end - rc_day_slots + t)];
    }
};

// The stock with `day` (and `chips`) rows 0..end loaded: `oldest` follows
// from end + 1 rows. A caller that loaded only the newest 150 rows of a longer
// table sets `oldest` to 0 itself.
RcStock rc_stock(const Bars& day, const Chips* chips, int end);

struct RcKd {
    float k[3];  // [0] today (slot 150), [1] yesterday, [2] the day before
    float d[3];
};
struct RcKdWeek {
    float k[2];  // [0] newest weekly bar, [1] the one before
    float d[2];
};
struct RcMacd {
    float dif[3];   // [0] today, [1] yesterday, [2] the day before
    float macd[3];  // signal line
    float osc[3];   // dif - macd
};

// Daily KD of period n (smoothing a, b): computed from slot
// max(145 - 4n, oldest + n) to 150 with K and D seeded at 50; result slots
// before the first computed one hold 50. No result when the stock has n days
// or fewer.
std::optional<RcKd> rc_kd(const RcStock& s, int n, int a = 3, int b = 3);
// Weekly KD over rc_build_week_bars: from bar max(n, count - 4n - 5) to the
// newest bar. No result when there are fewer bars than that.
std::optional<RcKdWeek> rc_kd_week(const Bars& week, int n, int a = 3, int b = 3);
// K of the newest bar of one minute series (slots 1..100, newest last), from
// slot max(95 - 4n, f60 + n). No result when that is past slot 100.
std::optional<float> rc_kd_min(const Bars& bars, int f60, int n, int a = 3, int b = 3);

// Williams %R of slot 150 (0 at the n-day high, 100 at the n-day low),
// stepped over slots 141..150 from the neutral 50, a flat window keeping the
// previous value: a stock that did not move over those days keeps 50, not
// the extreme 0 the screening lists would take for a signal.
std::optional<float> rc_wr(const RcStock& s, int n);
// RSI of slot 150 from the day changes, stepped over slots 141..150 from the
// neutral 50 (a window without moves keeps the previous value).
std::optional<float> rc_rsi(const RcStock& s, int n);
// MACD with signal period p, fast f, slow sl: seeds at slot 138 - p from the
// means of the close, the signal line seeded at slot 137 from the mean of p
// DIF values.
std::optional<RcMacd> rc_macd(const RcStock& s, int p, int f, int sl);
// Bias of the close against its n-day average, in percent; 0 when the average
// is not above 0.
std::optional<float> rc_bias(const RcStock& s, int n);
// Position of today's m-day bias within the range of the m-day biases of
// slots 50..150, in percent (the range top starts at 0, so it is never below
// 0; 50 when the range is empty). No result when the stock lacks those days.
std::optional<float> rc_bias_position(const RcStock& s, int m = 10);
// Its flag: -1 at or below `low`, else 1 at or above `high`, else 0 (also 0
// without a position).
int rc_bias_pos(const RcStock& s, double high, double low, int m = 10);
// Hostage volume: over days 151-n..150 whose low is at or above today's
// close, the sum of their positive institutional net buying, in lots.
int32_t rc_hus(const RcStock& s, int n);

std::optional<float> rc_ma(const RcStock& s, int dnum);   // mean close of slots 151-dnum..150
std::optional<float> rc_ma0(const RcStock& s, int dnum);  // mean close of slots 150-dnum..149
std::optional<float> rc_maq(const RcStock& s, int dnum);  // mean volume of slots 151-dnum..150
// Cross of the m1-day average over the m2-day average on the last day:
// "G" crossed above, "D" crossed below, "" neither (also when equal on a day).
std::optional<std::string> rc_ma_cross(const RcStock& s, int m1, int m2);

}  // namespace ind
