#pragma once
// The monitor board on the exchange's real-time quotes (the data source
// "exchange" of sources.inf): the board's stocks and their rows, taken from
// the program's live quotes (data/exchange/mis_quotes.h) instead of the data
// server's feed. No windows here: F_online asks the quotes and draws.
//
// The stocks: those of the two group lists the user picked that the stock
// names table knows (the first list's, then the second's), or, with no
// group picked, the shares of the working stock list; at most 150, the
// board's cells. Each row is a quote record: the day's open, high, low and
// last price, the limit up as the watch level and the previous close as the
// reference of the change and of the cell's price scale.

#include <set>
#include <string>
#include <vector>

#include "data/monitor/online_feed.h"

namespace data::exchange {
class LiveQuotes;
}

namespace data {

// The board's stocks (see above). `known` holds the codes of the stock
// names table; `working_list` the entries of the working stock list
// ("2330  台積電"), whose leading four digits are taken.
std::vector<std::string> live_monitor_codes(const std::vector<std::string>& group1,
                                            const std::vector<std::string>& group2, const std::set<std::string>& known,
                                            const std::vector<std::string>& working_list);

// The codes of the stock names table (stkname of comb.fan). Throws db::Error
// when comb.fan cannot be read.
std::set<std::string> known_stock_codes();

// The rows of the stocks that have a live day of today, in the order of
// `codes`. A figure the day has not seen yet stands in as the board needs
// it: before the first trade the last price is the previous close, a
// missing open, high or low the last price.
std::vector<FeedRow> live_board_rows(const std::vector<std::string>& codes, const exchange::LiveQuotes& live);

// The time of the newest quote among the rows' stocks as "hh:mm:ss"; empty
// when none has come.
std::string live_board_time(const std::vector<std::string>& codes, const exchange::LiveQuotes& live);

}  // namespace data
