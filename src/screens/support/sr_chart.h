#pragma once
// Painting of the support and resistance chart on its three areas: the price
// scale left of the chart, the chart itself and the price strip right of it.
// The areas are cleared by the caller; everything is computed beforehand
// (sr_series.h, sr_lines.h), so painting decides nothing.
//
// The chart: a dotted grey grid with its values on the scale, month
// separators with "yy/mm" labels, unfilled pink volume boxes standing on the
// bottom edge (the largest a quarter of the height), candles as unfilled
// bodies and wicks two pixels wide (red rising, green falling, blue flat),
// then every accepted line (blue resistance, red support) from its first
// anchor to the newest bar with its price on the strip (green resistance,
// red support).

#include "screens/support/sr_lines.h"
#include "screens/support/sr_series.h"
#include "ui/canvas.h"

namespace screens::support {

// Grid step for a price range R: 1 below 15, 5 below 50, 10 below 150, 20
// below 300, 40 below 500, else 50.
int sr_grid_step(float range);

// The year/month key of a date number (9312 for 931215, 10706 for 1070625).
int month_key(float date_number);
// The label of a month separator: "93/12", "107/06".
std::string month_label(float date_number);

struct SrChartAreas {
    ui::Canvas& scale;   // P_main_l
    ui::Canvas& chart;   // P_main_m
    ui::Canvas& prices;  // P_main_r
};

// Grid and price scale.
void draw_sr_grid(const SrChartAreas& a, const ChartGeometry& g);
// Month separators, volume boxes and candles of slots first_slot..100;
// vol_max is the series' largest volume as a whole number.
void draw_sr_candles(ui::Canvas& chart, const SrBars& bars, int first_slot, long vol_max, const ChartGeometry& g);
// The tops of price tags `height` high wanted at `tops` (in any order),
// moved apart so that none covers another: each as near its wish as the
// others let it, none below `bottom` where they all fit above it. Given
// back in the order given.
std::vector<double> spread_tags(std::vector<double> tops, double height, double bottom);
// The accepted lines and their price tags (kept apart).
void draw_sr_lines(const SrChartAreas& a, const SrDetection& d, const ChartGeometry& g);

}  // namespace screens::support
