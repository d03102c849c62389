#pragma once
// The daily signal lists' reads of comb.fan and user.fan, and the small text
// rules they share. No Qt, no window state.
//
// Every list row names a stock by its code; the code also names the stock's
// day table in user.fan. Only codes of three or four digits name a day
// table here (is_day_table_code); a row with any other code shows no day bar.
// Dates travel as date_keys ("941227", "A70625"); the screen form of a key
// writes its leading letter as a number ("1070625"). All dates and values
// enter SQL as bound parameters; the side column of the pattern lists is one
// of two fixed names.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/db/connection.h"
#include "ui/types.h"

namespace screens::daily_watch {

// ---- dates

// "A70625" -> "1070625"; a key that does not begin with a letter is returned
// as it is ("940427", "").
std::string shown_from_key(std::string_view key);
// "1070625" -> "A70625"; any text not of seven characters with two leading
// digits is returned as it is.
std::string key_from_shown(std::string_view shown);
// "A70625" -> "107/06/25", "940427" -> "94/04/27", "" -> "//".
std::string slashed_from_key(std::string_view key);
// The screen form of a slashed date: "94/04/27" (eight characters) ->
// "940427", "107/06/25" -> "1070625".
std::string shown_from_slashed(std::string_view slashed);
// The newest stk_date of a table with a stk_date column; "" when it is
// empty. `table` is a fixed name of the caller.
std::string newest_date(db::Connection& c, std::string_view table);

// ---- stocks and day bars

// Three or four ASCII digits: a code that names a day table.
bool is_day_table_code(std::string_view code);
// "code name": the code, one blank, the name ("2330 台積電"; "9999 " without
// a name).
std::string row_text(std::string_view code, std::string_view name);
// Whether a row text holds a share: its first five characters, trimmed, are
// four characters long.
bool is_share_row(std::string_view text);

// One day row of a stock, each value stored in single precision.
struct DayQuote {
    float o = 0, h = 0, l = 0, c = 0, diff = 0, qty = 0;
    // The previous close: close minus change, in single precision.
    float previous_close() const;
};
// Reads day rows of listed stocks from user.fan. The names of its tables are
// read once, when the reader is made, so that a list of many stocks costs one
// query per stock.
class DayQuoteReader {
public:
    explicit DayQuoteReader(db::Connection& user);
    // The day row of `code` dated `date`; nothing when the code names no day
    // table, its table is missing or it has no row of that day.
    std::optional<DayQuote> read(std::string_view code, std::string_view date);

private:
    db::Connection& user_;
    std::set<std::string> tables_;  // lower case
};

// The colour of a value against the previous close: red above, ui::market::fall_dark
// below, black equal.
ui::Color trend_color(float value, float previous_close);
// The change over the previous close in percent, "#0.00" and "%" ("-1.25%");
// "0%" when the previous close is 0 or less.
std::string change_percent(float diff, float previous_close);

// ---- candlestick patterns (kstylus)

enum class PatternSide { bear, bull };  // kstylus.down, kstylus.up
struct PatternRow {
    std::string code, name, date, pattern;
};
inline constexpr int kMaxPatternRows = 100;
// The side's pattern names of all dates, ascending, nulls left out.
std::vector<std::string> pattern_names(db::Connection& comb, PatternSide side);
// Every stock with a pattern of the side on `date`, by code.
std::vector<PatternRow> patterns_of_day(db::Connection& comb, PatternSide side, std::string_view date);
// The newest kMaxPatternRows occurrences of one pattern: newest date first,
// then by code.
std::vector<PatternRow> occurrences_of(db::Connection& comb, PatternSide side, std::string_view pattern);

// ---- consolidation watch (bol)

struct BolRow {
    std::string code, name;
    double rate_0 = 0, rate_1 = 0;
    // The channel widened by a point or more since yesterday.
    bool widened() const { return rate_1 - rate_0 >= 1; }
};
// The rows of one mark ("N" watch, "Y" alert), by code or by today's ratio
// ascending.
std::vector<BolRow> bol_rows(db::Connection& comb, std::string_view mark, bool by_rate);

// ---- in/out flow (bali.inout)

struct InoutRow {
    std::string code, name, inout;
};
struct InoutLists {
    std::vector<InoutRow> sell, buy;  // in the order of the table
};
// The coded stocks of `date` (codes "====" and nulls left out), split by
// today's signal: "↓", "-" or "x" in the fourth place goes to the sell list.
InoutLists inout_lists(db::Connection& comb, std::string_view date);
// The newest date of bali; "" when it is empty.
std::string newest_inout_date(db::Connection& comb);
// One decoded place of an in/out code.
struct CodeCell {
    std::string text;
    ui::Color color = 0;
};
// Places 1 and 3: the candle kind ("R" red, "B" black, else a cross).
CodeCell candle_cell(std::string_view ch);
// Places 2 and 4: the signal mark.
CodeCell signal_cell(std::string_view ch);
bool is_sell_mark(std::string_view ch);

// ---- bull/bear score (signal)

struct ScoreRow {
    std::string code, name;
    double ttl = 0;
    int stars = 0;  // attn as a whole number, 0 when it is not a number
    bool dragon = false;
};
inline constexpr int kMaxStars = 20;
// The stocks of `date` with ttl >= 0 (bull) or < 0 (bear), by score
// (strongest first, then code) or by code.
std::vector<ScoreRow> score_rows(db::Connection& comb, std::string_view date, bool bull, bool by_score);
// "★" `stars` times.
std::string star_text(int stars);

// ---- marked stocks

// The marks of a list window: row texts in marking order, at most kMaxMarks.
class MarkedStocks {
public:
    static constexpr int kMaxMarks = 500;
    enum class Toggle { marked, unmarked, full };
    // Unmarks a marked text, else marks it (refused when the list is full).
    Toggle toggle(const std::string& text);
    const std::vector<std::string>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

private:
    std::vector<std::string> entries_;
};

}  // namespace screens::daily_watch
