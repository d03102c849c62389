#pragma once
// The chart of one divergence hit: the stock's newest 60 bars of the scanned
// period as candlesticks over a dotted price grid, the scanned indicator in a
// pane below, and a magenta line on each joining the earlier peak (rising
// divergence: the highs) or trough (falling: the lows) to the newest bar.
//
// Everything is computed first (chart_table, chart_scale); painting decides
// nothing. Surfaces measure in twips, origin top-left, y downwards; a
// printed label has its top-left corner at the point given. Positions:
// slot i sits at slot_x(i) = (i - 1) * bar_step + 50 (halves to even), with
// bar_step = (W - 150) / 60, at most 400, and bodies 0.7 bar_step wide.
// Prices map to y = H - (p - price_base) * price_scale: the lowest low sits
// 0.075 / 1.15 of the height above the bottom and the highest high as far
// below the top. KD and RSI use a fixed scale of -5..105; MACD spans its
// lowest value (or 0, whichever is lower) to its highest (or 0, whichever
// is higher) with a tenth of the range to spare above and below.
//
// A range that cannot form a scale (every high equal to every low, or equal
// MACD extremes) is widened around the value so it sits mid-pane: a price
// range becomes a tenth of the price (at least 1), an indicator range 1.

#include <array>
#include <optional>
#include <string>

#include "screens/divergence/divergence_bars.h"
#include "screens/divergence/divergence_scan.h"
#include "ui/canvas.h"

namespace screens::divergence {

inline constexpr int kChartSlots = 60;

struct ChartSlot {
    float date = 0, open = 0, high = 0, low = 0, close = 0, ind = 0;
};

// Slots 1..60 (slot 60 the newest bar, slot 0 unused); a stock with n < 60
// bars fills slots 61 - n..60 and oldest_slot is 61 - n (61 with no bar).
struct ChartTable {
    std::array<ChartSlot, kChartSlots + 1> slot{};
    int oldest_slot = kChartSlots + 1;
};

// The newest 60 bars of the loaded period, each with the indicator of its
// working slot (chart slot i is working slot i + 40).
ChartTable chart_table(const DivergenceWork& w, Period p);

// Grid step by price span: below 2 -> 0.1, 5 -> 0.5, 15 -> 1, 25 -> 3, 50 ->
// 5, 150 -> 10, 300 -> 30, 600 -> 50, 1500 -> 100, 3000 -> 200, else 500.
float grid_step_for(float span);

struct ChartScale {
    float bar_step = 0, body_width = 0;
    std::array<int, kChartSlots + 1> slot_x{};
    bool has_bars = false;
    float range = 0;  // the price range the grid spans (widened when flat)
    float price_base = 0, price_span = 0, price_scale = 0, grid_step = 0;
    float ind_base = 0, ind_scale = 0;
    double qty_height = 0;

    // A price's y on a surface of height h.
    float y(float price, double h) const;
    // An indicator value's y on the indicator pane.
    float yi(float v) const;
};

// The scale of a table on panes of the given sizes (twips).
ChartScale chart_scale(const ChartTable& t, Indicator ind, double main_width, double main_height, double qty_height);

// Read-out texts of the newest bar: "日期: 1070625", "開盤: 65.5", "最高: ...",
// "最低: ...", "收盤: ...", "漲跌: " with its change against the bar before
// it as "#0.0#".
std::array<std::string, 6> readout_texts(const ChartTable& t);

// "93/05/27", "113/06/25" from a date_key.
std::string title_date(const std::string& date_key);

struct ChartSurfaces {
    ui::Canvas& main_l;  // price labels
    ui::Canvas& main_m;  // grid, separators, candles
    ui::Canvas& mid;     // date strip
    ui::Canvas& qty_l;   // indicator level labels
    ui::Canvas& qty_m;   // indicator levels and line
};

// The earlier point of a hit: its date code and whether it was a peak.
struct DivergenceMark {
    float date_code = 0;
    bool rising = true;
};

// Clears the five surfaces and paints the chart; the mark is drawn when its
// date code is among slots oldest_slot..59.
void paint_divergence_chart(const ChartSurfaces& s, const ChartTable& t, const ChartScale& sc, Indicator ind,
                            const std::optional<DivergenceMark>& mark);

}  // namespace screens::divergence
