#pragma once
// The back-test of a saved selection, without windows: the entries of the
// hand-over file check.inf and of stock-list files, and how one stock did in
// the 20 trading days after its selection day.
//
// check.inf: one quoted record per entry, the selection date (ROC screen
// form "941227" / "1070625", or a date_key "A70625"), one blank, the stock
// text. A selection holds at most kMaxEntries entries.
//
// One stock's window is the first day row on or after the query date (the
// base day, day 0) and the 20 rows after it. The changes after 1, 3, 5, 10
// and 20 days, the band ratios and the extremes are single-precision; a
// close of 0 is no extreme but still counts on a horizon day (as -100 %).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reports::backtest {

inline constexpr int kMaxEntries = 3000;
inline constexpr int kHorizonDays[5] = {1, 3, 5, 10, 20};
inline constexpr int kLastDay = 20;

struct Entry {
    std::string date;   // as read (6 or 7 characters); empty for a stock-list entry
    std::string stock;  // "code name"; the code is its first four characters
};

// One check.inf record by the reading rule: when its first seven characters,
// trimmed, are seven long the date is those seven and the stock the ten
// characters from the ninth; otherwise the date is the first six and the
// stock the ten characters from the eighth.
Entry check_record_entry(std::string_view record);

// The selection list's line of an entry: "[" date "]  " stock, or
// "[ 自選股  ]  " stock for a stock-list entry. With picked_form a date_key
// ("A70625") shows in the screen form ("1070625").
std::string entry_list_line(const Entry& e, bool picked_form);

// The stock code of an entry: its first four characters when they are four
// digits, otherwise nothing (the code names a table).
std::optional<std::string> entry_code(const Entry& e);

// The date_key an entry is tested from: its own date (a seven-character
// screen date becomes its key, six characters are used as they are) or,
// without one, test_date.
std::string entry_query_date(const Entry& e, const std::string& test_date);

struct DayClose {
    std::string date;  // date_key
    float close = 0;
};

enum class Side { none, up, down };

struct StockResult {
    bool has_base = false;  // a row on or after the query date exists
    bool matched = false;   // that row is the query date itself
    float base = 0;
    // Per horizon (1, 3, 5, 10, 20 days): the change in percent, when the
    // window reaches that day.
    std::array<std::optional<float>, 5> change{};
    std::array<Side, 5> side{};
    // Filled when has_base, matched and base > 0:
    bool complete = false;
    float high_pct = 0, low_pct = 0;
    float last_close = 0;
    int up_band = 0, down_band = 0;  // 0 below 7 %, 1 below 14 %, 2 from 14 % on
};

// How one stock did: `rows` are its day rows on or after the query date,
// oldest first (only the first 21 are looked at).
StockResult test_stock(const std::vector<DayClose>& rows, const std::string& query_date);

// The tally of a run: [0] rising, [1] falling; columns 0..4 the horizons,
// 5..7 the bands.
struct Tally {
    std::array<std::array<int, 8>, 2> count{};
    void add(const StockResult& r);
};

// A change or share as the grids show it: "##0.00" followed by "%".
std::string percent_text(double pct);

// The summary share of a counter over `entries` entries, in percent (double).
double summary_share(int counter, int entries);

}  // namespace reports::backtest
