#pragma once
// The facts the stock-identifying solver (F_yellow_tape "rud股解碼器") narrows
// the market with, kept apart from the window: three groups of facts with
// their readable lines, the approximate-value range of an "約" (about) value,
// the sector table, the month key of the latest monthly revenue and the
// dating of a candle sequence on the trading calendar. No Qt.
//
// Groups and kinds:
//   co_fact   company facts, kinds 1 to 11, at most one a kind; replaced whole
//             by each press of the frame's add button
//   day_fact  facts of one trading day, kinds 12 to 31, each with its date;
//             appended, at most kMaxDayFacts
//   seq_fact  the candle sequence, kinds 32 ("Day 1") to 37 ("Day 6"), dated
//             on consecutive trading days; replaced whole
// A value is the text the controls gave, joined without separators: a
// relation ("=" exact, "約" about) and the number as typed ("約35"), a word
// and a number ("成長15", "3高"), or a pick-list's text ("漲停打開").

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {
class Connection;
}

namespace screens::solver {

namespace kind {
inline constexpr int listing = 1, capital = 2, sector = 3, pe_ratio = 4, revenue = 5, revenue_month_rate = 6,
                     revenue_year_rate = 7, revenue_rank = 8, margin_rank = 9, gross_margin = 10, eps = 11;
inline constexpr int price_state = 12, open = 13, high = 14, low = 15, close = 16, change = 17, volume = 18,
                     last_trade = 19, margin = 20, short_sale = 21, margin_change = 22, short_change = 23,
                     institution = 24, new_extreme = 25, volume_vs_prev = 26, limit_in_slot = 27, ticks_short = 28,
                     gap = 29, course = 30, candle = 31;
inline constexpr int day1 = 32;  // day1 + i: the candle of "Day i + 1"
}  // namespace kind

inline constexpr int kMaxDayFacts = 100;
inline constexpr int kSeqDays = 6;

struct SolverFact {
    int kind = 0;
    std::string fact_date;  // date_key; empty for company facts
    std::string fact_value;
    std::string text;  // the readable line (build_cond_text)
};

struct SolverConditions {
    std::vector<SolverFact> co_fact, day_fact, seq_fact;
    bool empty() const { return co_fact.empty() && day_fact.empty() && seq_fact.empty(); }
};

// The band of an approximate value's leading digit: low <= v < high.
struct ApproxRange {
    float low = 0, high = 0;
};
// calc_approx_range: the whole part v of the number (rounded down, through
// single precision) with n digits and first digit d gives d * 10^(n-1) up to
// (d + 1) * 10^(n-1) ("35.7" -> 30 to 40, "0.5" -> 0 to 1, "1000" -> 1000 to
// 2000); a negative v gives the band of -v mirrored and moved up by 0.01
// ("-35" -> -39.99 to -29.99, "-0.5" -> -1.99 to -0.99). Any size of number
// has its band. Nothing for text that is not a number or too large for a
// band (beyond 10^15).
std::optional<ApproxRange> calc_approx_range(std::string_view number);

// The screen form of a date_key: a leading letter becomes its character code
// minus 55 ("A70625" -> "1070625"); any other text is returned as it is.
std::string screen_date(std::string_view key);
// The date_key of a date button's caption: seven characters become the key
// ("1070625" -> "A70625"), any other text is its own key.
std::string key_of_caption(std::string_view caption);

// calc_report_periods: the year-month key of the latest monthly revenue out
// on a trading day: on days 1 to 10 the month two before, from day 11 the
// month before ("A70625" -> "10705", "A70105" -> "10611", "941227" ->
// "9411"). Empty for a key that is not six characters with a month and day.
std::string calc_report_periods(std::string_view key);

// The sector table: 23 sectors of the pick-list "類股" and their two-character
// stock-code prefixes, "NA" where a sector has no more.
inline constexpr int kSectors = 23;
inline constexpr int kSectorPrefixes = 10;
using SectorCodes = std::array<std::array<std::string, kSectorPrefixes>, kSectors>;
const SectorCodes& sector_codes();
// The sectors' names in the order of the table's rows.
const std::array<std::string_view, kSectors>& sector_names();
// Whether a code belongs to the named sector (its first two characters are
// one of the sector's prefixes); a name that is no sector holds no code.
bool in_sector(std::string_view sector_name, std::string_view code);

// The readable line of one fact as the condition list shows it (a dated
// line begins with the fact's date_key and a blank).
std::string co_fact_line(const SolverFact& f);
std::string day_fact_line(const SolverFact& f);
std::string seq_fact_line(const SolverFact& f);

// build_cond_text: stores every fact's readable line in its text and returns
// the lines in list order (company facts, one-day facts, sequence). A dated
// line that begins with a date letter shows the year in digits, followed by
// at most 50 characters of the rest.
std::vector<std::string> build_cond_text(SolverConditions& c);

// Removes, in each group, the first fact whose readable line is `line`.
void delete_cond_line(SolverConditions& c, const std::string& line);

// The trading days of the calendar (the reference stock's table in user.fan) on or before
// `date`, newest first, at most `count` of them, blanks trimmed. Throws
// db::Error.
std::vector<std::string> trading_days_back(db::Connection& user, const std::string& date, int count);

// Dates the candle sequence: the last entry gets the newest trading day on
// or before `date`, each earlier entry the trading day before; entries the
// calendar is too short for keep `date`.
void date_sequence(std::vector<SolverFact>& seq, const std::vector<std::string>& days_newest_first);

}  // namespace screens::solver
