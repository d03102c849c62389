#pragma once
// The computation of the AI selection run F_signal2, without windows: the
// candidates of a day from the signal table bali, the liquidity filter over
// each candidate's newest day bars, the stock list handed to the chart's
// carousel and the open picks it checks signals against. Every list stops at
// its limit; what lies beyond is left out.

#include <array>
#include <string>
#include <vector>

#include "data/db/connection.h"
#include "data/remote/online_tables.h"
#include "ui/list_controls.h"

namespace screens::ai {

inline constexpr std::size_t kMaxCandidates = 1000;  // each candidate list, each filtered side, hit_lines
inline constexpr std::size_t kMaxOpenPicks = 100;    // each side of the run's open picks
inline constexpr std::size_t kMaxRunStocks = 800;    // stocks handed to the carousel
inline constexpr int kBarBufRows = 80;

// The six candidate lists of a date (a date_key): t1_d = 1, t1_d = -1,
// t2_d = 1, t2_d = -1, t3_d = 1, t3_d = -1, each "code  name" by code.
using CandidateLists = std::array<std::vector<std::string>, 6>;
CandidateLists load_cand_lists(db::Connection& comb, const std::string& date_key);

// The newest bars of one stock, newest last (rows 81 - loaded .. 80 of the
// 81-row bar table): open, high, low, close, change, volume, single precision.
struct BarBuf {
    struct Bar {
        float o = 0, h = 0, l = 0, c = 0, diff = 0, qty = 0;
    };
    std::vector<Bar> bars;
};
// Loads at most 80 newest bars of the stock whose code is the first four
// characters of the text; a stock without a day table has none.
BarBuf load_stk_bars(db::Connection& user, const std::string& stock);
// The mean volume of the n newest bars, over the bars there are when the
// stock has fewer; 0 for a stock without bars.
float avg_qty_n(const BarBuf& buf, int n);

// The liquidity filter of one side over its three candidate lists in order:
// a later list's entry whose code is already taken is skipped; an entry
// passes when the mean volume of its 20 newest bars is above 300. The result
// ("code name4") is sorted by code.
std::vector<std::string> filter_side(db::Connection& user, const std::vector<std::string>& a,
                                     const std::vector<std::string>& b, const std::vector<std::string>& c);

// The stocks of a run: the long ones, then the short ones, at most 800.
std::vector<std::string> run_stocks(const std::vector<std::string>& long_lines,
                                    const std::vector<std::string>& short_lines);

// "code  name4" of a filtered line ("code name4"): the hand-off form.
std::string handed_stock(const std::string& line);

// The open picks of a side dated on or after a date, newest first, at most
// `limit` (the rows come newest first from read_open_picks).
std::vector<remote::PickRow> picks_from(const std::vector<remote::PickRow>& rows, const std::string& from_ymd,
                                        std::size_t limit = kMaxOpenPicks);

// Reads the open picks of both sides of a table dated on or after a date
// into `open_long` / `open_short` and their pick lines into the two lists.
// Gives the problem to show, or an empty text.
std::string load_open_picks_into(remote::PickTable table, const std::string& from_ymd, std::size_t limit,
                                 std::vector<remote::PickRow>& open_long, std::vector<remote::PickRow>& open_short,
                                 ui::ListBox& long_list, ui::ListBox& short_list);

}  // namespace screens::ai
