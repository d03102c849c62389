#pragma once
// The bull/bear trend of a stock's weekly bars and the consolidation and
// volume zones of its shown bars.
//
// Weekly trend: a trend begun at week p runs until its trailing stop is
// crossed (find_up_trend_end / find_down_trend_end). The segmentation starts
// from the pivot of the last 100 weeks and then, segment by segment, takes
// the direction whose trial trends run longest. The result is a turn list:
// entry k (direction 1 rising, -1 falling, 0 none; end date) covers the bars
// dated after entry k - 1's end date up to its own.
//
// Rows are those of the chart's tables: row 0 holds no bar, bars are rows
// 1..count. Values are single precision; every product compared with a stored
// value is rounded to single precision first.

#include <span>
#include <vector>

namespace ind {

// Weekly bars, rows 1..count of each column (date of the week's last trading
// day as a date number, open, high, low, close).
struct WeekColumns {
    std::span<const float> date, open, high, low, close;
    int count = 0;
};

// The week in which a rising (falling) trend begun at week p is stopped out,
// or count + 1 when it runs past the last week. p in 1..count.
int find_up_trend_end(const WeekColumns& w, int p);
int find_down_trend_end(const WeekColumns& w, int p);

struct TrendTurn {
    int dir = 0;         // 1 rising, -1 falling, 0 none
    float end_date = 0;  // date of the segment's last week
};

// The turn list, entry 1 first (at most 100 entries). Entry 1 is (0, date of
// the week before the first segment). Histories too short for a pivot give
// one entry (0, date of the last week). A trial start before the first week
// is left out.
std::vector<TrendTurn> trend_turns(const WeekColumns& w);

// The turn entry (index into `turns`) of a bar dated `date`, searching on
// from entry k: the first entry whose end date is not before the date; k
// itself when the bar lies after every entry.
int trend_turn_of(std::span<const TrendTurn> turns, int k, float date);

// ---- zones of the shown bars (rows of the shown series, bars 1..last)

struct ShownBars {
    std::span<const float> high, low, close, volume;
};

// A consolidation: bars u - n + 1 .. u overlapping bar u's range (m of them
// inside, at least 8) within narrow limits, boxed from the zone's first bar to
// bar `to` (the bar before the breakout, or end_bar), between hi3 and lo3.
struct Consolidation {
    int u = 0, n = 0, m = 0, to = 0;
    float hi1 = 0, hi2 = 0, hi3 = 0, lo1 = 0, lo2 = 0, lo3 = 0;
    bool up = false;    // a close that counts reached hi2 ("↑")
    bool down = false;  // one reached lo2 ("↓")
};

// Scans u = end_bar down to first_bar - 8 (bar 1 at the lowest). A walk that
// would pass bar 1 or 50 positions stops there.
std::vector<Consolidation> find_consolidations(const ShownBars& b, int first_bar, int end_bar);

// A high-volume bar x whose high (low) no later bar up to end_bar passed: the
// zone between its high and `high_to`, the highest price the later bars
// reached (its low and `low_to`, the lowest). `heavy`: the volume is above 3
// times the 20-bar mean at end_bar.
struct VolumeZone {
    int x = 0;
    bool high_held = false, low_held = false;
    float high_to = 0, low_to = 0;
    bool heavy = false;
};

// Bars x from first_bar - 50 (bar 1 at the lowest) to end_bar whose volume is
// above 1.5 times the mean of the last bar that passed that test and above
// twice their own 20-bar mean; only those with a held high or low.
std::vector<VolumeZone> find_volume_zones(const ShownBars& b, int first_bar, int end_bar);

}  // namespace ind
