#pragma once
// The chart window's primitive library over fixed 251-row period arrays: one
// array each for daily, weekly and monthly bars and one for each of nine
// minute periods, with the indicator routines, condition tests and level
// finders that read them.
//
// Nothing in the program calls this library and nothing fills its arrays:
// the chart, the recompute run and both script languages compute through the
// kernels of this folder over their own bar series. It is kept because the
// chart window carries these routines as they stand, over exactly these
// arrays, for a program that fills the arrays and wants the chart's answers
// from them; it is tested like any other unit so that it stays right.
//
// Arrays: row 250 holds the newest bar, each row before it one bar older; a
// period with count c holds its bars in rows 251 - c .. 250 and the rows
// before them hold zeros. An offset counts bars back from the newest bar, so
// the evaluated bar is row e = 250 - offset. Kinds: 1 day, 2 week, 3 month,
// 4 to 12 the minute periods 0 to 8.
//
// Output: series routines write the owner's work rows (WorkRows: the chart's
// sig_rows, rows 0..251 of three values), handed in when the library is
// made. They touch only the rows and values they name; the other values
// keep what earlier routines left there. Value routines return their result.
//
// Errors: a kind outside 1..12 (where minute kinds are accepted), a row
// outside 0..250 (work rows: 0..251), a script-variable letter outside a..l
// and a division by zero throw PeriodLibError. The volume, MACD and CCI
// divergence tests, the balance surge test and the offset reader catch it
// and answer what they had decided so far. Too few bars is no error: each
// routine answers its stated fallback.
//
// The indicators are those of this folder's kernels (sma/chart_math, kd,
// macd, mtm, rsi, rsi_window_mean, psy, bias, dmi, cci, bollinger, sar,
// inout_flow), started where the chart's routines start them. Where a kernel
// answers instead of dividing by zero (a BIAS over a zero mean gives 0, a DMI
// over a zero range gives 0, a smoothed RSI without losses gives 100), that
// answer stands. Values are single precision, rounded through float at every
// store.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>

namespace ind {

class PeriodLibError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Columns of the period arrays that the library reads.
namespace period_col {
inline constexpr int date = 0;  // ROC yyymmdd as a number
inline constexpr int high = 2;
inline constexpr int low = 3;
inline constexpr int close = 4;
inline constexpr int volume = 5;
inline constexpr int in_qty = 13;
inline constexpr int out_qty = 14;
inline constexpr int ts_ch_baln = 17;
}  // namespace period_col

// The owner's work rows, three Single values a row, seen through the
// members that hold them:
//   ind::WorkRows rows(s.sig_rows, &sig_row::val1, &sig_row::val2, &sig_row::val3);
// The rows must outlive the view.
class WorkRows {
public:
    template <class Row, std::size_t N>
    WorkRows(std::array<Row, N>& rows, float Row::*first, float Row::*second, float Row::*third)
        : size_(static_cast<int>(N)), slot_([&rows, first, second, third](int r, int k) -> float& {
              Row& row = rows[static_cast<std::size_t>(r)];
              return k == 0 ? row.*first : k == 1 ? row.*second : row.*third;
          }) {}

    int size() const { return size_; }
    // The values of a row; throw PeriodLibError outside 0..size() - 1.
    float& first(int row) { return at(row, 0); }
    float& second(int row) { return at(row, 1); }
    float& third(int row) { return at(row, 2); }

private:
    float& at(int row, int k);
    int size_;
    std::function<float&(int, int)> slot_;
};

class PeriodLib {
public:
    static constexpr int rows = 251;
    static constexpr int columns = 18;
    using Table = std::array<std::array<float, columns>, rows>;

    explicit PeriodLib(WorkRows sig_rows) : sig_rows(std::move(sig_rows)) {}

    // ---- period arrays and counts (zero-filled)
    Table lib_day_bars{}, lib_week_bars{}, lib_month_bars{};
    std::array<Table, 9> lib_min_bars{};
    int day_count = 0, week_count = 0, month_count = 0;
    std::array<int, 9> lib_min_counts{};
    int lib_flow_count = 0;  // valid daily rows of the flow routines

    // ---- the owner's work rows and the condition tests' state
    WorkRows sig_rows;
    std::array<float, 12> lib_vars{};  // script variables a..l
    int lib_cross_dir = 0;             // last cross: -1 down, 1 up, 0 none
    std::string lib_level_date = "0";  // date text of the last level found
    float lib_div_span = 0;            // signed bars of the last MACD divergence

    // The array and the bar count of a kind; throw for a kind outside 1..12.
    const Table& bars(int kind) const;
    int count(int kind) const;

    // ---- indicator primitives

    // Mean close of the n bars ending at row e; 0 when count < offset + n or
    // n < 1.
    float lib_calc_ma(int kind, int offset, int n) const;
    // KD: first K, second D, from row 251 + n - w (w = min(3n + offset + 5,
    // count)) with 50 and 50 in the row before; a flat window copies the row
    // before. Too few bars (count < 2n + offset): -1 and -1 in rows 240..250.
    void lib_calc_kd(int kind, int offset, int n);
    // MACD: first the difference of the fast and slow exponential averages,
    // second its s-bar signal. The difference starts at the last bar of the
    // seed window (o + slow - 1, o = 250 - w, w = min(3s + offset + slow + 6,
    // count)) from the plain means, and the signal at the s-th difference from
    // their mean. Too few bars (w < 3s): 100 and -100 in rows 240..250. A
    // length below 1 is a division by zero.
    void lib_calc_macd(int kind, int offset, int s, int fast, int slow);
    // Momentum C(row) - C(row - n) as first value and its m-bar mean as second
    // (0 for the first m - 1 rows), from row 251 - n - offset, 50 in the row
    // before. Too few bars: 100 and -100 in rows 240..250.
    void lib_calc_mtm(int kind, int offset, int n, int m);
    // RSI of the plain sums of the n changes ending at each row, from row 251 -
    // n - offset (50 before); no change repeats the row before. Too few bars:
    // -1 in rows 240..250.
    void lib_calc_rsi(int kind, int offset, int n);
    // RSI of smoothed averages started at 0.5 (100 - 100 / (1 + U / D)), rows
    // 179 - n - offset .. 250, 50 in row 179 - 2n - offset. Too few bars
    // (count < 2n + offset + 70): -1 in rows 240..250.
    void lib_calc_rsi_smooth(int kind, int offset, int n);
    // Williams %R in rows n..250, -1 on a flat window; too few bars: -1 in
    // rows 1..250.
    void lib_calc_wr(int kind, int offset, int n);
    // PSY in rows 250 - 2n - offset .. 250; too few bars: -1 in rows 240..250.
    void lib_calc_psy(int kind, int offset, int n);
    // BIAS against the n-bar mean in rows 250 - n - offset .. 250; too few
    // bars: 100 in rows 240..250.
    void lib_calc_bias(int kind, int offset, int n);
    // +DI, -DI and ADX as the three values from the bars 180 - 2n - offset ..
    // 250, the newest in row 250; the first smoothed values are the plain
    // means of the first n bars and the ADX starts at the first DX. Too few
    // bars (count < 2n + offset + 70): 999 in all three values of rows
    // 240..250.
    void lib_calc_dmi(int kind, int offset, int n);
    // CCI of the typical prices of bars 250 - 2n - offset .. 250, the newest
    // in row 250; a run whose mean deviation is 0 repeats the value before (0
    // for the first). Too few bars: 999 in rows 240..250.
    void lib_calc_cci(int kind, int offset, int n);
    // The price-volume flow of the daily bars: the running sum of each bar's
    // flow as first value (lowered by its smallest value), the bar's flow as
    // second value; a zero close before a bar restarts the sum at 0.
    void lib_calc_flow();
    // One daily bar's flow; 0 outside the flow rows, after a zero close or
    // with no in/out volume.
    float lib_calc_flow_bar(int offset) const;
    // Parabolic SAR from bar 140 (first value while rising, second while
    // falling; a reversal row keeps the old SAR and gets the new one in its
    // other value); rows 141..251. Fewer than 60 bars: -1 in both values of
    // rows 240..250. The second argument is not read.
    void lib_calc_sar(int kind, int unused, int n, float step, float maximum);
    // Bollinger bands of the n bars ending at row e (population deviation):
    // M + 2 sd, M - 2 sd, 4 sd; -1 when count < n + offset or n < 1.
    float lib_calc_bol_up(int kind, int offset, int n) const;
    float lib_calc_bol_dn(int kind, int offset, int n) const;
    float lib_calc_bol_width(int kind, int offset, int n) const;
    // Bands of the n bars ending at row b - offset into rows b = n..250 (first
    // upper, second lower); too few bars: -1 in both values of rows 1..250.
    // Returns 0.
    float lib_calc_bol(int kind, int offset, int n);

    // ---- condition tests and levels

    // -1 when the p- and q-bar averages cross between rows e - 1 and e (equal
    // averages count as a cross down), else 0; sets lib_cross_dir.
    int lib_test_ma_cross(int kind, int offset, int p, int q);
    // The listed index's change n rows back (0 the newest) of its change
    // column read newest first: the oldest one when there are fewer, 0 when
    // there is none (chart/index_diffs.h reads the column).
    static float lib_get_index_diff(int n, std::span<const float> diffs_newest_first);
    // The last resistance (support) level: the high (low) of a bar with no
    // higher high (lower low) within five bars either side, from which the
    // closes fell (rose) by at least 3 % (day), 8 % (week) or 12 % (month).
    // 0 when none or for another kind; sets lib_level_date.
    float lib_find_prev_high(int kind, int offset);
    float lib_find_prev_low(int kind, int offset);
    // Bars between the two dates held in the script variables named by the
    // first letters of text1 and text2; 0 for minute kinds or when a date is
    // not found.
    float lib_count_bars_between(int kind, const std::string& text1, const std::string& text2) const;
    // A bar offset 0..100 from a number or a script-variable letter; anything
    // else, or a value outside 0..100, gives 0.
    int lib_parse_bar_offset(const std::string& text) const;
    // Range of the n bars ending at row e in percent of the lowest low,
    // rounded to two decimals; -1 when count < n + offset or n < 1, 0 when
    // the lowest low is 0 or below.
    float lib_calc_amplitude(int kind, int offset, int n) const;
    // Volume divergence of the daily bar e against the highest- (lowest-)
    // volume bars of the 14 before it: 2 against the second bar, 1 against
    // the first, else 0.
    int lib_test_qty_div_high(int offset) const;
    int lib_test_qty_div_low(int offset) const;
    // MACD divergence at a top (bottom) found within bars 210 - offset .. 247
    // - offset: 1 or 0; on 1 sets lib_div_span. `r` is not read.
    int lib_test_macd_div_top(int kind, int offset, int r, int fast, int slow);
    int lib_test_macd_div_bottom(int kind, int offset, int r, int fast, int slow);
    // A day-trade balance surge on daily bar 250 - offset: 1 or 0.
    int lib_test_baln_surge(int offset) const;
    // CCI(n) turning against a new high (low) on bar e: 1 or 0; kinds 1..3,
    // another kind gives 0.
    int lib_test_cci_div_high(int kind, int offset, int n) const;
    int lib_test_cci_div_low(int kind, int offset, int n) const;

private:
    float at(int kind, int row, int col) const;
    float var_of(char letter) const;
    int macd_divergence(int kind, int offset, int fast, int slow, bool top);
    int find_turn(int kind, bool high, double threshold, int from, int to, int e) const;
    int cci_turn(int kind, int offset, int n, bool high) const;
    int qty_divergence(int offset, bool high) const;
    float band(int kind, int offset, int n, int which) const;
    std::array<float, rows> macd_dif(int kind, int e, int f, int fast, int slow) const;
    std::array<float, rows> cci_series(int kind, int from, int n) const;
};

}  // namespace ind
