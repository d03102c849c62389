#pragma once
// The intraday chart of the market information window: the market index
// minute by minute from 9:00 to 13:30 against a price grid in the upper
// three quarters of the plot, and the order book in the lower quarter (red
// bars of the amount traded in each minute, listed market only, and the
// average lots per buy order in yellow and per sell order in green).
//
// Coordinates are twips of the chart surface, y downwards. Minute m after
// 9:00 lies at x = plot_left + m * plot_minute_w; an index value v at
// y(v) = idx_base_y - (v - idx_bottom) * idx_scale. The computations below
// take their inputs as arguments; draw_* only paint what they return.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/types.h"

namespace ui {
class Canvas;
}

namespace screens::market {

inline constexpr int kChartMinutes = 271;  // 9:00 to 13:30

struct PlotGeometry {
    std::int16_t plot_top = 100;
    std::int16_t plot_bottom = 0;
    std::int16_t plot_left = 600;
    std::int16_t plot_right = 0;
    std::int16_t plot_ref_y = 0;  // the previous close's line, 63 % up the plot
    float plot_minute_w = 0;      // twips per minute

    int height() const { return plot_bottom - plot_top; }
    double x_of_minute(double m) const { return plot_left + m * plot_minute_w; }
};
// Where the previous close's label stands on the surface, at the left end of
// the reference line. Price figures that it would cover are left out.
inline constexpr ui::Rect kRefLabelBox{95, 1800, 495, 255};

// The geometry of a surface of that size in twips (halves rounded to even).
PlotGeometry plot_geometry(double width, double height);

// The index band: the values at the top of the plot and at the bottom of the
// band, and the step of the price grid.
struct IndexBand {
    float idx_top = 0;
    float idx_bottom = 0;
    float idx_step = 1;
};
// Listed market: 1.25 times the day's largest distance from the previous
// close (whole points) from a distance of 40 on, else the previous close
// plus or minus 50; the grid step is a ninth of the band taken to a multiple
// of ten. OTC market: the same rule from a distance of 3.2 on, else plus or
// minus 4 points; the grid steps by one point.
IndexBand index_band(bool listed, float prev_close, float max_dist);
// The grid values: the first multiple of the step above idx_bottom, then by
// the step up to idx_top included. Empty for a step that is not positive.
std::vector<float> price_grid_values(const IndexBand& band);

// One row of day_consign / otc_consign.
struct OrderRow {
    double ok_amt = 0;  // the day's running amount
    double con_buy_num = 0, con_sale_num = 0, con_buy_qty = 0, con_sale_qty = 0;
};
// The order band of a day: row n is minute n (at most 271 rows are used).
// amt_step is the minute's amount in hundreds (the running total's growth);
// the averages are lots per order, 0 for a minute whose order count is 0.
struct OrderBand {
    std::array<float, kChartMinutes> amt_step{};
    std::array<float, kChartMinutes> buy_avg{};
    std::array<float, kChartMinutes> sell_avg{};
    float amt_max = 0;
    float avg_max = 0;
};
OrderBand order_band(const std::vector<OrderRow>& rows);

// An index value of a day_class / otc_class row.
struct IndexPoint {
    int minute = 0;  // minutes after 9:00 ("0900" 0, "1330" 270)
    float value = 0;
};
// "0931" -> 31.
int minute_of_hhmm(std::string_view hhmm);

// What one drawing shows.
struct MarketChartDay {
    bool listed = true;
    float prev_close = 0;  // 0: no index row was read; no index line is drawn
    float max_dist = 0;
    std::vector<OrderRow> orders;
    std::vector<IndexPoint> index;
};
// The day's order rows and index values, in time order. Throws db::Error.
MarketChartDay read_market_chart_day(std::string_view date_key, bool listed);

// Clears the surface and draws the frame, the reference line and the time
// axis.
void draw_time_axis(ui::Canvas& c, const PlotGeometry& g);
// The whole chart: the time axis, the price grid, the order band and its
// scales, the bars, the average lines and the index line.
void draw_pan_chart(ui::Canvas& c, const PlotGeometry& g, const MarketChartDay& day);

}  // namespace screens::market
