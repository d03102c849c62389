#pragma once
// The speculation-index chart's data: the listed-market index's closes and
// speculation index (table "000" of user.fan, from 930101 on), the fixed
// scales of its two panes, the window of bars it shows and how the buttons
// move it. No Qt, no drawing.
//
// Bars are numbered 1 to bar_total in date order. The scales come from the
// whole series: the closes fill the upper pane (y 400 to 6,400 twips) with 5 %
// of their range to spare above and below; the lower pane (6,600 to the
// surface's bottom) is scaled as if the speculation values ran from 0 to
// their highest. A series without a close range (one bar, or all closes
// equal) puts its flat line in the middle of the upper pane; a series whose
// highest speculation value is 0 or below is scaled as if it reached
// kFlatAgioTop, so that the reference levels 25 and 40 show. An empty series
// is scaled as both.

#include <optional>
#include <string>
#include <vector>

#include "data/db/connection.h"

namespace screens::daily_watch {

struct AgioBar {
    int date = 0;     // date number (941227, 1070625)
    float close = 0;  // stk_c
    float agio = 0;   // sugest
};

inline constexpr int kMaxAgioBars = 10000;
inline constexpr float kFlatAgioTop = 50;

struct AgioScales {
    float close_high = 0, close_floor = 0, y_per_close = 0;
    float agio_high = 0, agio_floor = 0, y_per_agio = 0;
    float agio_top = 0;  // the value the lower pane is scaled to reach: agio_high, or kFlatAgioTop
};

struct AgioSeries {
    std::vector<AgioBar> bars;  // bars[0] is bar 1
    AgioScales scales;
    int bar_total() const { return static_cast<int>(bars.size()); }
    const AgioBar& bar(int i) const { return bars[static_cast<std::size_t>(i - 1)]; }
};

// Reads the series (the newest kMaxAgioBars bars when there are more; rows
// whose date is no date_key are left out) and scales it.
AgioSeries read_agio_series(db::Connection& user);
// The scales of a series (see the header comment).
AgioScales agio_scales(const std::vector<AgioBar>& bars);

// The window of bars shown: first_bar to end_bar.
struct BarWindow {
    int first_bar = 1, end_bar = 0;
    friend bool operator==(const BarWindow&, const BarWindow&) = default;
};
// The newest 400 bars, or all of them.
BarWindow first_window(int bar_total);

enum class AgioMove { back_far, back, forward, forward_far, newest, zoom_in, zoom_out };
// The window after a button; nothing when the button does nothing (one bar
// back at the first bar, one forward at the newest). Zooming in narrows the
// window from the left by 20 bars, never below 81 bars and never before bar 1.
std::optional<BarWindow> move_window(BarWindow w, int bar_total, AgioMove m);

// Distance between neighbouring bars on a surface `width` twips wide: the
// window's bars and five empty places after the axis at 800.
double bar_pitch(double width, BarWindow w);
// The bar whose place holds the pointer's x (first_bar left of it, end_bar
// right of it).
int bar_under(double x, double pitch, BarWindow w);

// Month key of a date number: its first five digits from ROC year 100 on,
// else its first four ("11303", "9301").
std::string month_key(int date_number);
// "113/03", "93/01".
std::string month_label(const std::string& key);
// "107/06/25", "94/12/27".
std::string readout_date(int date_number);

}  // namespace screens::daily_watch
