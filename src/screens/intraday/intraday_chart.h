#pragma once
// The intraday chart of the intraday viewers: the main pane (black, the
// price line, the volume of each minute, optional pressure bands and volume
// by price) and the strip of price labels to its left.
//
// Coordinates are twips of the panes. Minute m of the session lies at
// x(m) = chart_left + m * minute_width; a price p at y(p) = chart_bottom -
// (p - price_bottom) * price_scale, so price_bottom falls on chart_bottom and
// price_top on chart_top (the stock viewer's range is its limit prices, the
// futures viewer's the day's range widened by half a percent). The chart
// keeps no state of its own: every draw starts from the view below.
//
// The stock and the futures charts differ only in what ChartLayout holds:
// the session, the time axis, the grid steps, the trades drawn and the look
// of the price line and of the volume-by-price bars.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screens/intraday/tick_day.h"
#include "ui/types.h"

namespace ui {
class Canvas;
}

namespace screens::intraday {

// The window state the chart reads (the viewers own it under these names).
struct IntradayView {
    std::string shown_stk;   // the code: its trade table and its rows of pres
    std::string trade_date;  // date_key of the day shown
    float ref_price = 0, limit_up = 0, limit_down = 0, price_scale = 0, close_price = 0;
    float price_top = 0, price_bottom = 0;  // the drawn price range
    // The frame, set from the pane's size when the window opens.
    float minute_width = 0;
    int chart_left = 0, chart_right = 0, chart_top = 0, chart_bottom = 0, chart_mid = 0;
    bool pres_lines_on = false, by_prc_on = false;
    // The day's trades, the lots of each minute and the volume by price.
    std::vector<Trade> trades;
    std::vector<std::int64_t> min_qty;
    std::int64_t min_qty_max = 0;
    std::vector<PriceVolume> prc_qty;

    double x_of_minute(double m) const { return chart_left + m * minute_width; }
    double y_of_price(double p) const { return chart_bottom - (p - price_bottom) * price_scale; }
    int frame_middle() const { return chart_top + (chart_bottom - chart_top) / 2; }
};

inline constexpr int kSessionStart = 9 * 60;  // 09:00
inline constexpr int kSessionMinutes = 270;   // to 13:30

// What sets one chart apart from the other.
struct ChartLayout {
    int session_start = kSessionStart;  // minutes since midnight of minute 0
    int minutes = kSessionMinutes;      // minute index of chart_right
    // The time axis: the frame's width spans `hours`; the solid hour lines
    // start `first_hour` from the left edge (the left edge itself is solid
    // too), the dotted half hours half an hour after each.
    double hours = 4.5;
    double first_hour = 0;
    double label_x[5] = {0, 1250, 2570, 3890, 5210};
    double (*grid_step)(double close_price) = nullptr;  // set in every layout
    const char* trades_before = "133200";               // stk_time of the first trade left out
    int line_width = 2;
    bool line_to_end = false;  // the price line runs level from its last trade to chart_right
    // Volume by price: half the bar height; two parts (bought red, sold blue)
    // or one red bar of the first lots.
    double bar_half_height = 30;
    bool two_part_bars = true;
    double chip_wt = 2;  // the weight from which a pressure level is named in L_chip
};
extern const ChartLayout kStockLayout;
extern const ChartLayout kFuturesLayout;

// A point of a line by minute: the minute index and the price.
struct MinutePoint {
    int minute = 0;
    double price = 0;
};

// The frame from the pane's size: 100 twips in on the left, right and top,
// 300 above the bottom; minute_width spreads `minutes` over the width less
// 200.
void set_chart_frame(IntradayView& v, double pane_width, double pane_height, int minutes = kSessionMinutes);

// Twips per price unit for the pane's height: (height - 400) / (limit_up -
// limit_down), 0 when that range is not positive.
float price_scale_for(double pane_height, float limit_up, float limit_down);

// The colour of a pressure band of weight wt (0.5 and more).
ui::Color band_color(double wt);
// The grid step for a latest price: a share's and a futures contract's.
double grid_step(double close_price);
double futures_grid_step(double close_price);
// The first grid price above limit_down: the next multiple of the step, held
// to two decimals (a multiple itself gets the line one step higher).
double first_grid_price(double limit_down, double step);

struct PresLevel {
    double price = 0;
    double wt = 0;
};
// The pres rows of the code of weight 0.5 and more strictly between the
// limits, ascending by price. Throws db::Error when comb.fan cannot be read.
std::vector<PresLevel> read_pres_levels(std::string_view code, double limit_down, double limit_up);
// "[price] " for each level of weight `min_wt` and more, in order.
std::string chip_text(const std::vector<PresLevel>& levels, double min_wt = 2);

// Clears both panes and draws the empty frame with its time labels.
void draw_time_axis(const IntradayView& v, ui::Canvas& P_main, ui::Canvas& P_lft,
                    const ChartLayout& layout = kStockLayout);

// A second line drawn under the price line (the futures' spot index): its
// points by minute and its colour; it starts at `start_minute` on the
// frame's middle height.
struct OverlayLine {
    std::vector<MinutePoint> points;
    int start_minute = 0;
    ui::Color color = 0;
};

// Draws the whole chart: frame, pressure bands (when pres_lines_on, from
// `levels`), price grid and labels, minute volume, the overlay line when
// given, the trade line, volume by price (when by_prc_on).
void draw_tick_chart(const IntradayView& v, const std::vector<PresLevel>& levels, ui::Canvas& P_main, ui::Canvas& P_lft,
                     const ChartLayout& layout = kStockLayout, const OverlayLine* overlay = nullptr);

}  // namespace screens::intraday
