#pragma once
// The data of the multi-pane window: the bars of one pane, the stepping of
// the shared end date along the trading calendar, the pane files that keep
// each pane's stock, and the stock names. No Qt.
//
// A pane holds at most 150 bars in slots 1..150, slot 150 the newest, older
// bars in falling slots without gaps; slot[0][0] is the oldest filled slot
// (0 when the pane holds no bar). The fields of a slot are the bar's date
// number (the date_key read as digits, a letter year decoded: A70625 ->
// 1070625), open, high, low, close and volume, stored in single precision.
//
// Periods: 'd' one bar per trading day; 'w' one bar per week of the year
// (weeks start on Sunday, week 1 holds 1 January, so the days of a week that
// spans New Year make two bars; only the week number is compared); 'm' one
// bar per month (the first four characters of the date_key). A weekly or
// monthly bar carries the date of its newest day; the newest period is shown
// even when it is not complete, the oldest period reached when the rows run
// out is not shown.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace db {
class Connection;
}

namespace screens::multi_pane {

inline constexpr int kPaneSlots = 150;
inline constexpr int kMaxPanes = 9;
// The caption of the stock button of a pane that shows no stock.
inline constexpr std::string_view kNoStock = "選股";

enum PaneField { f_date = 0, f_open = 1, f_high = 2, f_low = 3, f_close = 4, f_volume = 5 };

struct PaneBars {
    std::array<std::array<float, 6>, kPaneSlots + 1> slot{};

    // The oldest filled slot, 0 when the pane holds no bar.
    int oldest() const { return static_cast<int>(slot[0][0]); }
    // Whether slot s holds a bar of the pane.
    bool holds(int s) const { return oldest() >= 1 && s >= oldest() && s <= kPaneSlots; }
    float at(int s, PaneField f) const { return slot[static_cast<std::size_t>(s)][f]; }
};

// A code a pane loads: three or four characters, all digits.
bool is_pane_code(std::string_view text);

// The period key of a date_key: the week of the year for 'w', the year and
// month (ROC year * 100 + month) for 'm', 0 for 'd'. Nothing for a text that
// is no date_key.
std::optional<int> period_key(std::string_view date_key, char period);

// The bars of the day table `code` (user.fan) up to and including end_date,
// in the period given (see above). Reads newest first and stops as soon as
// the oldest slot is filled. An empty end_date gives no bar. Throws db::Error
// when the table cannot be read; rows whose date is no date_key are skipped.
PaneBars read_pane_bars(db::Connection& user, const std::string& code, const std::string& end_date, char period);

// The newest stk_date of the day table `code`, or the empty text when it has
// no row. Throws db::Error when the table cannot be read.
std::string newest_stk_date(db::Connection& user, const std::string& code);

// ---- The end date along the trading calendar

// One step of n periods (n >= 1) from end_date, walking the calendar's days
// one by one: going back newest first from the day before end_date, going
// forward oldest first from the day after it. Days: the n-th trading day
// before or after. Weeks and months: going back, the last trading day of the
// n-th unit before end_date's; going forward, the last trading day of the
// n-th unit after it. The walk stops past the calendar's end on the farthest
// day it reached; with no day on that side end_date stays.
class CalendarStep {
public:
    CalendarStep(std::string end_date, int n, char period, bool back);
    // Takes the next day of the walk; false once the step is complete (the
    // walk stops there).
    bool take(std::string_view date);
    const std::string& end_date() const { return end_date_; }

private:
    std::string end_date_;
    int n_;
    char period_;
    bool back_;
    int count_ = 0;
    std::optional<int> unit_;
};

// The step over the calendar of stock 2330 in user.fan. An empty end_date
// stays empty (there is nothing to step from). Throws db::Error.
std::string step_end_date(db::Connection& user, const std::string& end_date, int n, char period, bool back);

// ---- Pane files: root_dir & "tovek\cut\stks" & N & ".inf", panes 1..8

// The system path of the pane file of pane n.
std::string pane_file(int pane);
// The code kept for the pane, trimmed; nothing when the pane has no file or
// the file cannot be read.
std::optional<std::string> read_pane_file(int pane);
// Replaces the pane's file with the code as one quoted record. Throws
// common::FileError (or platform::path_error) when it cannot be written.
void write_pane_file(int pane, const std::string& code);
// Deletes the pane's file when there is one; false when it could not be
// deleted.
bool delete_pane_file(int pane);

// The name of a stock in the stock master of user.fan; the empty text when
// there is none or the master cannot be read.
std::string stock_name(const std::string& code);

}  // namespace screens::multi_pane
