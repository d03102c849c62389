#pragma once
// The price-volume distribution of the 分價分量 tool: how much of the
// chart's stock traded at each price between the two bars of pq_bars, from
// byprice.fan (table "prc" + the first two digits of the code), drawn as bars
// growing leftwards on P_main_r at the main pane's price scale, with a
// quantity grid and the period's dates. pq.inf holds the bar, text and grid
// colours.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace chart {

class f_pan;

inline constexpr int kMaxPqRows = 600;

struct PqRow {
    float price;
    float qty;
};

// Quantity by price, ascending, of code between the two date keys
// (inclusive), at most kMaxPqRows rows. The code must be three or four
// digits; anything else reads nothing. A missing table throws db::Error.
std::vector<PqRow> read_price_qty(db::Connection& c, const std::string& code, const std::string& from,
                                  const std::string& to);

// The bars' thickness in price units for the lowest price of the range.
float pq_price_step(float lowest);
// The grid's quantity step for the largest quantity: the leading digit of
// max / 3 in its place (12345 -> 4000); 0 when max is below 3 (no grid).
long long pq_grid_step(long long max);

// What the distribution is drawn from: the rows of pq_bars and pq.inf's
// colours.
struct PqColors {
    std::int32_t bar = 33023, text = 0, grid = 12632256;
};
struct PqRange {
    std::vector<PqRow> rows;
    PqColors colors;
};

// Puts pq_bars in order (and the second within the bars), then reads the
// range's rows and colours; a failed read is told to the user ("分價分量資料
// 無法讀取") and gives nothing.
std::optional<PqRange> read_pq_range();

// The distribution of the range read for pq_bars on P_main_r; a range with
// no quantity leaves the panel as it is. Opens no database.
void draw_price_qty(f_pan& w, const PqRange& range);

}  // namespace chart
