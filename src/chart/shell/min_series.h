#pragma once
// The minute chart and the weekly trend bars.
//
// Five-minute rows: minuate.fan stores each slot of a stock under the time
// it starts ("0900" holds 09:00 to 09:05, ... "1325" the last slot, which
// runs to the close), as the data import, the intraday feed and the sample
// data write them. The chart names a slot by its end: column 6 of
// min_series holds 905 for the stored "0900" ... 1330 for "1325", and the
// minute-bar boundary table (min_slot_table: start slots 0905, 0915, ...,
// labels 0910, 0920, ...) works on those times. So the first slot of a day
// opens the day's first bar of every period.
//
// The flow: the minute button (or a load while a minute period is shown)
// runs load_min_series, which fills min_series and posts the chooser's
// period in minute_period; the poller's next tick runs build_min_bars, which
// turns the rows into the bars of that period in disp_series.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ind {
struct Bars;
}

namespace chart {

class f_pan;
class Series;
struct ChartState;

// A five-minute table or day table that cannot be read; what() is the
// reason, for the user.
class MinSeriesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fills rows 1.. of `out` (columns 0..7 of min_series) with the newest
// `max_rows` five-minute rows of the code, oldest first, and returns their
// number: column 0 the date number, 1..4 open, high, low, close, 5 close
// minus the previous row's close (0 in row 1), 6 the slot's end time
// (905 .. 1330), 7 the volume. Throws MinSeriesError when the code has no
// five-minute table, the database cannot be read or a row's date or time is
// not one; `out` is then unchanged. An empty table gives 0.
int read_min_series(std::string_view code, int max_rows, Series& out);

// Loads the five-minute series of cur_stk (min_series, min_count) and posts
// the period of the chooser's white button in minute_period (30 when the
// chooser is not open: a new one starts at 30; nothing is posted when no
// button is white). A series that cannot be loaded leaves an empty one
// (min_count 0, so the chart shows no bars rather than another stock's),
// is told once per stock in a message, and gives false.
bool load_min_series(f_pan& w);

// Builds the bars of minute_period from min_series into disp_series
// (columns 0..7; 8 and 9 are not touched), sets period_mode, last_bar and
// end_bar, clears minute_period, and marks the prices as the stored ones for
// the ex-rights restoration. 5 copies the rows; 10 to 120 merge them by the
// start slots of min_slot_table, rows before the first start slot going into
// the hidden row 0. Nothing happens when minute_period is 0; any other
// period is dropped (minute_period cleared).
void build_min_bars(ChartState& s);
// The same for the window: then redraw_all and the period caption
// ("30分線") in L_k_stylus.
void build_min_bars(f_pan& w);

// The weekly trend bars (the columns of trend_week_bars), the newest of
// `bars` as far as `out` holds them; returns their number. The stock's load
// builds them from the day rows it reads (shell/stock_loader.h): weeks break
// where the week of the year (from Sunday, week 1 holding 1 January)
// changes, and highs and lows come from the rows' own high and low.
int newest_trend_weeks(const ind::Bars& bars, Series& out);

}  // namespace chart
