#pragma once
// The exit walks of the strategy overlays: a position's trailing exit line
// (出場線) from its entry bar e0 to the right edge of the view.
//
// The walk starts at L0 (the strategy member: 0.99 x low of e0 for a long,
// 1.01 x high for a short; the caller-level member: the caller's level) with
// the best close Q = 1.03 L0 (long) or 0.97 L0 (short). For each bar b after
// e0 up to end_bar:
//   - while b - e0 <= 5 the walk ends at the first close beyond L (the
//     strategy member's long walk skips this test on e0 + 1); otherwise L
//     becomes the early level (the entry bar's low / high for the strategy
//     member, L0 kept for the caller-level member);
//   - later the walk ends at a close beyond L; otherwise a new best close
//     sets L = f x close with f = 0.975 (1.025) below a 4 % gain, else
//     0.995 - (0.02 + s (g - 0.04)) (1.005 + ...), s 0.15 for the strategy
//     member and 0.2 for the caller-level one, held at or above 0.95 (at or
//     below 1.05) on day and minute bars and 0.89 (1.11) on week and month
//     bars; a level within 0.9925..1.012 (0.988..1.0075) of the 20-bar mean
//     close m snaps to 0.9925 m (1.0075 m); then the level never moves against
//     the position from the previous late-phase level R (R starts at 0 for a
//     long and at +infinity for a short, so no price level is ever capped).
// All values are single precision.
//
// The strategy member also marks fading bars between the entry and the end
// with warning lines, and when the line still runs at end_bar (or end_bar's
// own close broke it) its last level goes to the next-day exit prices
// (long_exits / short_exits, at most 10 each: an eleventh is dropped). The
// list is a working value of the window, not a drawing's marks: the user's
// exit line (a double click on the chart) adds to it between drawings, and
// the main-chart legend it refreshes then reads it.

#include <functional>
#include <vector>

#include "chart/strategy_marks/light_frame.h"
#include "ui/canvas.h"
#include "ui/types.h"

namespace chart {
class f_pan;
struct ChartSettings;
struct ChartShared;
struct ChartState;
struct ChartView;
struct ChartWork;
}  // namespace chart

namespace chart::strategy_marks {

enum class ExitMember {
    strategy,      // calc_exit_prc: its own entry level, warning lines, the exit list
    caller_level,  // calc_exit_prc4: the caller's level, the line only
    // The user's line from a double click on the chart: as the strategy
    // member, but its long walk tests e0 + 1 too and f is held at or above
    // 0.925 (at or below 1.075) outside the week and month periods.
    manual,
};

struct ExitWalkInput {
    ExitMember member = ExitMember::strategy;
    int e0 = 0;                 // entry bar
    int dir = 1;                // 1 long, -1 short
    float level = 0;            // L0 of the caller-level member
    int end_bar = 0;            // the last visible bar
    bool long_periods = false;  // week or month bars: the wider limits of f
};

struct ExitWalk {
    // levels[0] is L0 at e0, levels[k] the level drawn across bar e0 + k.
    std::vector<float> levels;
    int end = 0;                 // the bar whose close broke the line, or end_bar + 1
    float last_level = 0;        // L when the walk ended
    std::vector<int> warn_bars;  // bars e0 + 1 .. end - 1 that get a warning line (strategy member)
};

// The trailing factor f for a gain g (single precision), within its limit.
float exit_factor(bool up, float g, ExitMember member, bool long_periods);
// A level within reach of the 20-bar mean close m snapped to 0.9925 m
// (long) or 1.0075 m (short); any other level as it is.
float snap_to_mean(bool up, float level, float m);

// The walk of one entry; nothing (no levels) for a dir other than 1 and -1
// or an entry bar outside the series.
ExitWalk walk_exit(const ind::ChartBarsView& bars, const ExitWalkInput& in);

// What a walk reads of the bars besides their rows, for a caller that keeps
// it by bar: each must give exactly what the walk works out itself.
class ExitWalkReads {
public:
    virtual ~ExitWalkReads() = default;
    // ind::calc_avg_close(bars, 20, bar).
    virtual float mean20(int bar) = 0;
    // long_warning(bars, a) (up) or short_warning(bars, a).
    virtual bool warned(bool up, int a) = 0;
};
// walk_exit(bars, in) through `reads`.
ExitWalk walk_exit_through(const ind::ChartBarsView& bars, const ExitWalkInput& in, ExitWalkReads& reads);

// The warning tests of bar a: a fading bar of a long (short) position. False
// when the ten-bar volume window would reach before bar 0 or past the series,
// and for the short test's thin-volume rule when every volume is 0.
bool long_warning(const ind::ChartBarsView& bars, int a);
bool short_warning(const ind::ChartBarsView& bars, int a);

}  // namespace chart::strategy_marks

namespace chart {

// Empties the next-day exit prices of `work` and dates them (with the monitor
// line's date) at the view's end_bar: the main-chart drawer calls it
// before any overlay.
void reset_exit_prices(const ChartView& view, ChartWork& work);

// Appends a next-day exit price of a long (dir 1) or short (dir -1)
// position; a full list (10 entries) keeps what it holds.
void add_exit_price(ChartWork& work, int dir, float price);

// What calc_exit_prc draws and lists, for a caller that takes the steps
// itself: the walk's line (the pen's colour, a point at the start, then the
// steps and warning lines in one lines call) and the next-day exit price, or
// nothing (no walk).
struct ExitPrcPaint {
    bool walked = false;
    ui::Color colour = 0;
    double x = 0, y = 0;
    std::vector<ui::Canvas::Segment> segments;
    bool listed = false;
    float exit_price = 0;
};
// The line of a walk's levels from entry bar e0 on a pane of width W x
// height Ht twips: the start segment at e0, then per walked bar a step from
// the previous body edge to this one's, end to end (levels not empty).
std::vector<ui::Canvas::Segment> exit_steps(double W, double Ht, const ChartView& s, const std::vector<float>& levels,
                                            int e0, ui::Color colour);
// The walk of calc_exit_prc on a pane of width x height twips; nothing on the
// index or for a dir other than 1 and -1.
ExitPrcPaint exit_prc_paint(const ChartShared& shared, const ChartSettings& settings, const ChartView& view,
                            double width, double height, int bar, int dir);
// The same with the walk from `walk(bars, in)`, which gives what
// strategy_marks::walk_exit(bars, in) gives.
ExitPrcPaint exit_prc_paint(const ChartShared& shared, const ChartSettings& settings, const ChartView& view,
                            double width, double height, int bar, int dir,
                            const std::function<strategy_marks::ExitWalk(const ind::ChartBarsView&,
                                                                         const strategy_marks::ExitWalkInput&)>& walk);
// The main-chart legend as an exit walk refreshes it.
void refresh_exit_legend(f_pan& w, const ChartSettings& settings, const ChartView& view, const ChartWork& work);

// The strategy overlays' walk from entry bar `bar`: the line on P_main_m in
// white (long) or RGB(255, 140, 30) (short), the warning lines while
// warn_lines_on is -1 (magenta / cyan, from 200 twips under the bar's low to
// the bottom edge), the exit list, then the main-chart legend refreshed. On
// the listed-market index ("000") it does nothing at all; a dir other than 1
// or -1 only refreshes the legend. It walks the view of s, lists in its
// working values and refreshes the legend from the whole state.
void calc_exit_prc(f_pan& w, const ChartShared& shared, const ChartSettings& settings, const ChartView& view,
                   ChartWork& work, int bar, int dir);

// The user's exit line from entry bar `bar` (draw_manual_exit): a white "▲"
// under the entry bar's low (long) or "▼" over its high (short), the line
// and the warning lines in the strategy walk's colours, and the exit list;
// the legend is left to the caller. A dir other than 1 or -1 does nothing.
void draw_manual_exit(f_pan& w, const ChartSettings& settings, const ChartView& view, ChartWork& work, int bar,
                      int dir);

// The strategy-4 walk from the caller's level: the line in RGB(255, 192, 30)
// (long) or RGB(45, 150, 255) (short) over the view of s, then the legend
// refreshed.
void calc_exit_prc4(f_pan& w, const ChartSettings& settings, const ChartView& view, const ChartWork& work, int bar,
                    int dir, float level);

}  // namespace chart
