#pragma once
// The chart's online mode on the exchange's real-time quotes (the data
// source "exchange" of sources.inf): every refresh of the shown stock asks
// the program's live quotes (data/exchange/mis_quotes.h) for it, with the
// quote grid's stocks in the same batches while the grid refreshes, and
// writes what changed: today's bar into today_bar (which the stock loader
// stores in the day table of user.fan; in minute periods it is stored here),
// and today's five-minute slots into the stock's table in minuate.fan (added
// or updated by stk_date and stk_hhmm, "0900" .. "1325"; nothing stored is
// deleted, since the quotes cannot bring back slots before they were
// watched). The source's problems (a block, a lost connection) show on the
// title strip and clear with the next good answer.

#include <string>
#include <vector>

#include "data/exchange/mis_quotes.h"

namespace chart {

class f_pan;
struct ChartState;
struct ChartWork;
struct ChartDocument;

// Whether the data folder's data source is the exchanges' public data.
bool live_source_chosen();

// One refresh of the shown stock `code` (a table code) from the live quotes.
void live_refresh(f_pan& w, ChartState& s, const std::string& code);

// Writes the changed part of a stock's live day: today_bar of the document,
// its slots from the first changed one on into minuate.fan (and, when
// `write_day_row`, today's row of its day table in user.fan). False, with
// nothing written, when the day has no bar yet or a database cannot be
// written.
bool write_live_day(ChartWork& work, ChartDocument& doc, const std::string& code, data::exchange::LiveDay& day,
                    bool write_day_row);

// The quote grid's codes: every scratch-list stock with a table code.
std::vector<std::string> quote_grid_codes();

}  // namespace chart
