#pragma once
// The chip pane (indicator 2): one chip series of the chart's stock, picked
// by the list entry's seq (chip_seq 0..11), drawn by its group:
//
//   seq  title                 value of a row                     group
//   0    外資                  foreign net buying f_diff          A: stacked on the balance f_baln
//   1    投信                  trust net buying t_diff            A: on t_baln
//   2    自營商                dealer net buying s_diff           A: on s_baln
//   3    借還券                borrowed - returned shares m_diff  B, and the m_baln line
//   4    融資                  margin balance ts_today_qty        C: balance line, change bars
//   5    融券                  short balance ch_today_qty         C
//   6    當沖                  day-trade quantity ts_ch_baln      B
//   7    外資持 / 未平倉       foreign holding f_total            C
//   8    大單                  big-order buy b_buy / sell b_sale  D: net bar, outline of the other side
//   9    散戶                  retail n_buy / n_sale              D
//   10   內外盤                out_qty / in_qty                   D
//   11   三法人                f_diff + t_diff + s_diff           B
//
// Settings (data_dir, read at every drawing): diff.inf, seven colours
// (net buy, net sell, the cumulative line, legend colours, the outline) and
// the check "啟動" (1: the legend shows the balances, chip_offset_on);
// tcf.inf, for margin, short and foreign holding: line colour, legend colour,
// rising and falling change-bar colours, and "1" to draw the change bars.
//
// Rows: in the day period the rows of the stock's day table that its load
// kept (trend/stock_rows.h), taken for the dates of the view's bars
// (first_bar - 1 .. end_bar), their chip cells read before the pane first
// takes them (hold_chip_pane_rows()), and matched to the bars by date; a bar without
// a row has no flows and keeps the balances of the bar before. They are
// taken again when recalc_flag is set or the view's code or dates change. Week and month periods take the chip series
// the stock load built. Minute periods, and views of more than 831 bars, show the title only.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace chart {

class f_pan;
struct ChartState;

enum class ChipGroup { a, b, c, d };
ChipGroup chip_group(int seq);

// A three-character code starting with "2".."8" (the index futures).
bool is_futures_code(std::string_view code);
// The series' title for the stock text cur_stk; empty outside 0..11.
std::string chip_title(int seq, std::string_view cur_stk);

// One row of the chip values: 0 f_diff, 1 t_diff, 2 s_diff, 3 m_diff, 4
// margin balance, 5 short balance, 6 day trades, 7 foreign holding, 8 b_buy,
// 9 n_buy, 10 out_qty, 11..13 -b_sale, -n_sale, -in_qty (negative).
using ChipValues = std::array<float, 14>;
// f_baln, t_baln, s_baln, m_baln.
using ChipBalances = std::array<float, 4>;

// A day row as read from the table, with its date number.
struct ChipDayRow {
    int date = 0;
    ChipValues v{};
    ChipBalances baln{};
};

// The rows of bars dated `bar_dates` (oldest first) from the day rows (any
// order): each bar takes the row of its date; a zero margin or short
// balance takes the bar before's, a zero foreign holding the bar before's
// plus the day's f_diff; a bar without a row has no flows and keeps the
// balances of the bar before. The bar before the first is all zeros.
void match_chip_rows(const std::vector<int>& bar_dates, const std::vector<ChipDayRow>& rows,
                     std::vector<ChipValues>& values, std::vector<ChipBalances>& balances);

// Loads the chip rows of bars from..end_bar of the day period into
// chip_rows / chip_offset_buf when recalc_flag is set or the view changed
// since the last load; clears recalc_flag after a load. Throws on a database
// error or a row with an empty column (the flag then stays set).
void load_chip_day_rows(ChartState& s, int from);

// The lines of one drawing, rows 1..count at index 0..count - 1.
struct ChipLines {
    std::vector<float> v;       // the series' value (group D: the buy side)
    std::vector<float> sell;    // group D: the sell side (negative)
    std::vector<float> change;  // group C: v(k) - v(k - 1), from the second row
    std::vector<float> baln;    // group A in the day period: the balance; seq 3: m_baln
};

// The band and the reference lines of a series over its lines.
struct ChipScale {
    double top = 0, bottom = 0;    // the range
    long long step = 0;            // reference-line spacing
    double top2 = 0, bottom2 = 0;  // widened
    double baln_top2 = 0, baln_bottom2 = 0;
    double change_top2 = 0, change_bottom2 = 0;
};
// `seq`'s range over its lines; `period_mode` 1 day, 2 week, 3 month.
ChipScale chip_scale(int seq, int period_mode, const ChipLines& lines);

// The reference values of a scale: the multiples of the step from the first
// at or above the bottom (seq 4..7), from 0 (seq 0..2, 8..10), or one line at
// each half of the band (seq 3 and 11, or a step of 0).
std::vector<long long> chip_ref_values(int seq, const ChipScale& sc);

// The factor that fits the cumulative line's running sums into the band: the
// sum farthest from zero lands at nine tenths of top2 (or bottom2); 0 when it
// cannot be fitted.
double chip_cum_fit(double cum_top, double cum_bottom, double top2, double bottom2);

void draw_chip_pane(f_pan& w, ChartState& s, int seq, int p);
// Before the chip pane draws bars first_bar .. end_bar (its drawing opens no
// database): in the day period the chip cells of their rows
// (hold_chip_rows(); a failed read is kept for the pane's drawing to
// report), in the week and month periods the chip series a load left out
// (read_period_chips(), which throws: they are read once).
void hold_chip_pane_rows(ChartState& s, int first_bar, int end_bar);

}  // namespace chart
