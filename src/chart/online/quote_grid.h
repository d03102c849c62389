#pragma once
// The quote grid MSF1 of the chart's side panel: one row per stock of the
// scratch list (stk_list slots 1 and up) with today's close, change, change
// in percent, volume, open, high and low from the remote slots, coloured by
// direction and by the day's price limits, filtered by Cb_onl ("無",
// "上漲個股", "下跌個股"). A click on a row shows that stock in the chart.
// The one-shot layout 200 ms after the chart opens (Timer5) places the panel
// and writes the header rows of the quote, concept and sector grids.
//
// The grid stands under the chart's button column, from kQuoteGridTop down
// to the bottom of the frame's grid area.

#include <array>
#include <string>
#include <string_view>

#include "chart/online/ticks.h"
#include "ui/types.h"
#include "ui/palette.h"

namespace chart {

// The side panels' text colours: a rise, names and no change, a fall.

class f_pan;
struct ChartWork;

inline constexpr double kQuoteGridTop = 5100;  // twips: under the button column
inline constexpr int kQuoteGridCols = 8;

// One cell of a quote row; a colour of 0 leaves the grid's own.
struct QuoteCell {
    std::string text;
    ui::Color fore = 0;
    ui::Color back = 0;
    bool right = true;
};
using QuoteRow = std::array<QuoteCell, kQuoteGridCols>;

// The limit prices of a previous close: below 0.5 (no close at all
// included) 1 and 0; otherwise the day's limits (common/price_limits.h) on
// the date key's rule.
struct QuoteLimits {
    double up = 0, down = 0;
};
QuoteLimits quote_limits(double prev_close, std::string_view date_key);

// Whether the filter's text lets a stock through ("無" every stock,
// "上漲個股" only a close above the previous close, "下跌個股" only one below).
bool quote_filter_passes(std::string_view filter, double close, double prev_close);

// A row of the grid: `stock` as shown in column 0 (code, one blank, name).
QuoteRow make_quote_row(const std::string& stock, double prev_close, const DayQuote& q, std::string_view date_key);

// Clears the quote, concept and sector grids and writes their header rows.
void init_quote_grid(f_pan& w);

// Refreshes MSF1 from the slots held: every stock of the scratch list that
// has quotes and passes the filter, in list order; rows left over from
// before are removed. A stock without a three- or four-digit code, not in
// the quote list or whose day table cannot be read gets no row. The slots
// are the window's feed and slot_count.
void load_quote_grid(f_pan& w, const ChartWork& work);

// Places the side panel's controls from the frame's layout numbers (not
// before the frame has set them).
void place_online_panel(f_pan& w);

}  // namespace chart
