#pragma once
// The paper position book of a single-stock run and the trade list it books
// into (statement 250, the operation signal).
//
// The book lives in the evaluator's state (position_book, position_count),
// where the position values of the strategy language read it; the entry
// remarks sit beside it here. Entries all have one direction; exits close
// them first in, first out at the current bar's close, and every unit
// closed is booked: an entry closed only in part books the units taken and
// keeps the rest. Unit counts are whole lots of 1,000 shares.
//
// The trade list keeps each trade's entry and exit dates with its bar rows,
// so it reads the same after another stock was loaded.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "strategy/eval/eval_state.h"

namespace strategy::platform {

inline constexpr int kMaxTrades = 1000;

struct Trade {
    float dir = 0;  // 1 long, -1 short
    float entry_bar = 0, entry_price = 0, units = 0;
    float exit_bar = 0, exit_price = 0;
    float diff = 0;  // per share: exit - entry long, entry - exit short
    int entry_date = 0, exit_date = 0;
    std::string entry_note, exit_note;

    float profit() const { return diff * units * 1000.0f; }
};

// The figures of the back-test area, in this order.
namespace fig {
inline constexpr int net = 0, gross_profit = 1, gross_loss = 2, largest_profit = 3, largest_loss = 4, trades = 5,
                     wins = 6, losses = 7, count = 8;
}

struct TradeList {
    std::vector<Trade> trades;  // trade_rows 1..trade_count
    std::array<float, fig::count> perf_figs{};
    std::string last_error;  // L_err's caption; "" hides it

    int trade_count() const { return static_cast<int>(trades.size()); }
    // Empty list, figures 0 and no message (before every run).
    void clear();
    // Appends a trade and adds it to the figures. Throws EvalError for a
    // 1001st trade.
    void book_trade(const Trade& t);
};

// The current bar of the run as the book sees it.
struct BookBar {
    int row = 0;  // 1-based row of the stock's day rows
    int date = 0;
    int time_cell = 0;
    float open = 0, high = 0, low = 0, close = 0;
};

class PositionBook {
public:
    // `on_trade` is told of each trade booked (its number from 1).
    PositionBook(eval::EvalState& st, TradeList& list, std::function<void(const Trade&, int)> on_trade = {});

    // Flat, at the start of a run.
    void reset();
    // One operation-signal statement: the text after its code. A rejected
    // operation leaves the book as it was and sets the list's last_error.
    // Throws EvalError for a kind, units or price that is no number, a 101st
    // entry or a 1001st trade.
    void operation_signal(const std::string& params, const BookBar& bar);

    int held_units() const;

private:
    std::string remark(const std::string& part) const;
    void enter(int dir, const std::string& units_part, const std::string& price_part, const std::string& note,
               const BookBar& bar);
    void exit(int dir, const std::string& units_part, const std::string& note, const BookBar& bar);
    void reject(const BookBar& bar, const std::string& text);

    eval::EvalState& st_;
    TradeList& list_;
    std::function<void(const Trade&, int)> on_trade_;
    std::array<std::string, eval::kBookEntries> notes_;
};

}  // namespace strategy::platform
