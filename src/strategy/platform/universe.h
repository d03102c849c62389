#pragma once
// The scan universe of the strategy platform and its bar store.
//
// Positions 1..2000 (0 holds nothing): the first stock list (the 1,000
// stocks of the largest volume) fills positions 1.. at most 1000 in list
// order, the second list (the other stocks) positions from 1001 on, so the
// real-time slot records of each list meet the same positions whichever way
// the lists were obtained. universe_count is the highest position in use;
// positions between the end of a short first list and 1001 stay empty.
//
// The bar store keeps each position's day and five-minute rows, oldest
// first, as the evaluator loads them (StockRows): the newest earlier day is
// the last day row (bar 1999 counting down), today's bar comes from the
// real-time slots. A position is replaced whole when it is loaded again, so
// no bars of an earlier load stay below a shorter history.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "strategy/eval/bar_store.h"

namespace strategy::platform {

inline constexpr int kMaxPositions = 2000;
inline constexpr int kFirstListEnd = 1000;  // the second list starts at 1001

// Bar indexes of the store: the newest earlier day and five-minute bar, and
// how many of them the start-up loader reads.
inline constexpr int kDayHistoryNewest = 1999;
inline constexpr int kMinuteHistoryNewest = 1946;
inline constexpr int kStartupDayRows = 1350;
inline constexpr int kStartupMinuteRows = 1597;

struct Universe {
    int universe_count = 0;
    std::array<std::string, kMaxPositions + 1> universe_codes;
    std::array<std::string, kMaxPositions + 1> universe_names;
    std::array<std::int16_t, kMaxPositions + 1> include_flags{};
    std::int16_t all_stocks_on = 0;

    // Empties every position.
    void clear();
    // Position 1..universe_count whose code has the same numeric value as
    // `code`; 0 when none.
    int position_of(std::string_view code) const;
};

struct UniverseStore {
    std::vector<eval::StockRows> rows = std::vector<eval::StockRows>(kMaxPositions + 2);
    std::int16_t day_newest = 0;
    std::int16_t minute_newest = 0;
    std::int16_t slots_loaded = 0;
    std::string hist_last_date;        // date_key of the newest day row found at start-up
    std::int16_t slot_pass_start = 0;  // the slot the current real-time load pass began with
    // Per position the units of the latest trade and of the one before, as
    // the newest real-time slot delivered them.
    std::vector<std::array<float, 2>> trade_units = std::vector<std::array<float, 2>>(kMaxPositions + 1);
    // Per position the first of today's slots that holds quotes: 0 or 1 when
    // today's five-minute rows are whole; later when the live quotes began
    // after the open (the rows before it are fillers, never saved).
    std::vector<std::int16_t> today_first_slot = std::vector<std::int16_t>(kMaxPositions + 1);
    // Per position the version of the live day last copied into its rows.
    std::vector<std::uint64_t> live_copied = std::vector<std::uint64_t>(kMaxPositions + 1);

    // The bars of position p as a run reads them (copy_stk_bars): the rows
    // up to the store's newest bars.
    const eval::StockRows& copy_stk_bars(int p) const { return rows.at(static_cast<std::size_t>(p)); }
};

// Whether a text is a stock code of the lists: exactly four digits.
bool is_list_code(std::string_view text);

}  // namespace strategy::platform
