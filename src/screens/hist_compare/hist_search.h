#pragma once
// The index history comparison: the shape codes of daily bars of the
// listed-market index (table 000), the search of the index's history
// (comb.fan hist_compare, one row of codes per trading day) for the periods
// whose bars have the shape of a marked sample, and how the index moved one
// and three trading days after each match. No Qt here.
//
// A bar's four codes, by bands of index points (single precision, the band
// limits exact):
//   body      close - open: 14 above 130, 13 above 100, 12 above 80, 11 above
//             60, 10 above 40, 9 above 20, 8 above 0, 7 at 0, 6 above -20,
//             5 above -40, 4 above -60, 3 above -80, 2 above -100, 1 above
//             -130, else 0
//   top_line  the upper shadow, btm_line the lower shadow: 7 above 90, 6
//             above 75, 5 above 60, 4 above 45, 3 above 30, 2 above 15, 1
//             above 0, else 0
//   next_spc  next open - this close: 10 above 80, 9 above 60, 8 above 40,
//             7 above 20, 6 above 0, 5 at 0, 4 above -20, 3 above -40, 2
//             above -60, 1 above -80, else 0; 0 for the last bar of a period
//
//   auto s = code_sample_bars(read_index_days(user, first, last));
//   HistSearch q{s.codes, bars, first, "800101", latest, 1};
//   HistResult r = search_history(comb, user, q);

#include <array>
#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace screens::hist {

inline constexpr int kMaxSampleBars = 10;
// Matches a search lists; a search that finds more stops there.
inline constexpr int kMaxHits = 1500;

// body, top_line, btm_line, next_spc
using BarCodes = std::array<int, 4>;
using PatternCodes = std::array<BarCodes, kMaxSampleBars>;

int body_code(float body);
int shadow_code(float shadow);
int gap_code(float gap);

// A day of the index's day table.
struct IndexDay {
    std::string date;
    float change = 0, open = 0, high = 0, low = 0, close = 0;
    double qty = 0;
};

// The index days from `first` to `last` (date keys, both included), oldest
// first; `limit` > 0 reads at most that many. Throws db::Error.
std::vector<IndexDay> read_index_days(db::Connection& user, const std::string& first, const std::string& last,
                                      int limit = 0);
// The index days on or after `first`, oldest first, at most `limit`.
std::vector<IndexDay> read_index_days_from(db::Connection& user, const std::string& first, int limit);

// The marked sample: its codes (sample_codes; bars from the sample's length
// on stay 0), its bars (sample_prices) and their highest high and lowest low.
struct Sample {
    PatternCodes codes{};
    std::vector<IndexDay> bars;
    float high = 0, low = 0;
};
// Codes the first kMaxSampleBars days.
Sample code_sample_bars(const std::vector<IndexDay>& days);

struct HistSearch {
    PatternCodes sample{};
    int bars = 1;              // range_bars, 1 to kMaxSampleBars
    std::string sample_first;  // range_dates(0): the sample's own period is no match
    std::string from, to;      // the candidates' first days, date keys compared as text
    int tolerance = 0;         // 0, 1 or 2 on every code
};

// Counter rows: next-day rise and fall, three-day rise and fall; in each,
// 0 counts all, 1 to 3 by size (up to 30 points, over 30 up to 60, over 60).
enum MoveRow { next_up, next_down, three_up, three_down };
using MoveCounts = std::array<std::array<int, 4>, 4>;

struct HistHit {
    std::string first, last;
};

struct HistResult {
    std::vector<HistHit> hits;
    MoveCounts counts{};
    bool capped = false;  // more matches than kMaxHits: the first kMaxHits are listed
};

// Candidates are the hist_compare days from `from` to `to` whose body and
// shadows fit the sample's first bar; each is compared over the sample's
// length with the days from it on. A candidate with fewer days than that
// (the end of the table) is no match. Throws db::Error.
HistResult search_history(db::Connection& comb, db::Connection& user, const HistSearch& q);

// Counts a close-to-close change d in its pair of rows (up_row and the row
// after it); a change of exactly 0 counts nowhere.
void count_move(MoveCounts& counts, MoveRow up_row, float d);

// The counter label 0 of a row: a blank, the count, three blanks, the
// percentage of the matches as "###" and "%"; "0" without matches.
std::string share_text(int count, int matches);

// The first day of a match chart: two calendar months before the match's
// first date key, the same day of the month ("B30315" -> "B30115",
// "B30110" -> "B21110"); a key that is no date is returned as it is.
std::string chart_start_key(const std::string& first);

// The price grid's step for a price range: 10 under 150, 20 under 300, 50
// under 600, 100 under 1000, else 200.
int price_grid_step(double range);
// The volume grid's step: the first digit of half the volume spread times
// its power of ten (2345 -> 2000, 87 -> 80); 0 when half is under 1.
double volume_grid_step(double half);

}  // namespace screens::hist
