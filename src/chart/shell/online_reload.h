#pragma once
// The online mode's reload of the shown stock (every five seconds while the
// chart is online). A whole load (f_pan::load_stk) reads the stock's entire
// history; between two reloads of the same stock only today can change, so
// this reload reads again only what can have changed:
//   - in a minute period the day table is not written: only the five-minute
//     series is reloaded (the poller rebuilds the bars on its next tick);
//   - in the day, week and month periods today's bar from the feed is
//     written into the day table, then only the rows from the start of the
//     week and of the month before the newest ones are read again and
//     replace the tails of the day, week and month series (with their chip
//     series) and of the weekly trend's bars, built by the same series
//     builder as a whole load, so they come out exactly as a whole load
//     would make them.
// The fundamentals captions stay as the last whole load set them. Anything
// else (online mode off, another stock, a history cut to the tables'
// capacity or too short for a tail, a table that cannot be read) runs the
// whole load instead.

#include <string>

namespace db {
class Connection;
}

namespace chart {

class f_pan;
struct ChartState;

// The reload; true when the stock's series are up to date afterwards.
bool reload_online(f_pan& w);

// Rebuilds the tails of the day, week and month series of `s` (and of the
// weekly trend's bars, with trend_week_key) from the rows
// of the code's day table (the newest rows as they now stand), keeping
// everything before the week and the month before the newest ones. False
// when a tail cannot be taken (the series are then unchanged and a whole
// load is needed). Throws db::Error or StockLoadError when the table cannot
// be read; the series are then unchanged too.
bool refresh_series_tail(ChartState& s, db::Connection& user, const std::string& code);

}  // namespace chart
