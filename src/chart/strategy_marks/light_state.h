#pragma once
// Working state of one run of the traffic-light engine: the per-bar marks,
// candidate states and recorded lights, the combine rule that lets a cell
// remember both sides, and the choice of triangle glyph.

#include <array>
#include <string>
#include <vector>

#include "indicators/chart_math.h"

namespace chart::strategy_marks {

// A cell gaining the bull side: 8 when it already holds 8 or -1, else 1.
inline int add_bull(int cell) { return (cell == 8 || cell == -1) ? 8 : 1; }
// A cell gaining the bear side: 8 when it already holds 8 or 1, else -1.
inline int add_bear(int cell) { return (cell == 8 || cell == 1) ? 8 : -1; }

// What the signal marks keep: K, J, D and the CCI of each visible bar (row
// bar - first_bar) and the exhaustion sign the next bar may confirm with a
// star (-1 top, 1 bottom, 0 none).
struct LightMarks {
    std::vector<std::array<float, 3>> kjd_list = std::vector<std::array<float, 3>>(851);
    std::vector<float> cci_list = std::vector<float>(851);
    int star_pending = 0;
};

enum class Withdrawn { none, bull, bear };

struct LightRun {
    std::vector<int> bull_mark;  // 0, 1, or 2 (found one bar late)
    std::vector<int> bear_mark;
    std::vector<int> turn_state;    // 0, 1, -1, 8, -2, 9
    std::vector<int> strong_light;  // 0, 1, -1, 8
    std::vector<int> weak_light;

    explicit LightRun(int bars = 0)
        : bull_mark(bars), bear_mark(bars), turn_state(bars), strong_light(bars), weak_light(bars) {}
    int size() const { return static_cast<int>(bull_mark.size()); }
};

// Triangles: a buy prints "▲" unless the last triangle already was a buy
// ("△"); a sell prints "▼" unless the last already was a sell ("▽").
// `last_mark_dir` follows.
std::string buy_triangle(int& last_mark_dir);
std::string sell_triangle(int& last_mark_dir);

// Whether the engine runs: light on, index mode off, day/week/month bars.
inline bool light_runs(int light_on, int light_mode, int period_mode) {
    return light_on == -1 && light_mode == 0 && period_mode >= 1 && period_mode <= 3;
}

// The first pass: turn candidates of bars from..to (from is first_bar - 3),
// with their withdrawals and reinstatements, written into `run`. A rule that
// would read a bar before bar 0 or divide by zero is not met. The marks of
// from..to are cleared first; a bar may set the late mark of the next one,
// except the last bar `end_bar`. `candle_flags`[i]: tens digit top signals,
// units digit bottom signals.
void find_turn_candidates(const ind::ChartBarsView& bars, const std::vector<int>& candle_flags, int from, int end_bar,
                          LightRun& run);

}  // namespace chart::strategy_marks
