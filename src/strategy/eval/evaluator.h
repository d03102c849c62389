#pragma once
// One run of a strategy program over one stock after another: the run's
// state, the current stock's bars and the program's lines, with the
// evaluation of a line's token range.
//
//   Evaluator ev(program, services);
//   for (each stock) {
//       ev.load_stock(code, name, rows, "00000000100");
//       if (ev.eval_expr(line, 2, ev.token_count(line) - 1).value != 0) ...;
//   }
//
// A failure throws EvalError with the line and token filled in, after one
// line naming line, token and cause went to the debug log; the caller ends
// the run.

#include <string>
#include <string_view>
#include <vector>

#include "strategy/eval/bar_store.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/eval_state.h"
#include "strategy/eval/services.h"
#include "strategy/program/program.h"

namespace strategy::eval {

class Evaluator {
public:
    explicit Evaluator(const Program& program, EvalServices services = {});

    EvalState& state() { return state_; }
    const BarStore& bars() const { return bars_; }
    int token_count(int line) const;

    // Starts a stock: the per-stock state is cleared, its code and name set,
    // the screening date set to the date_key of its newest day row ("" with
    // none) and its bars built for the slots of `slot_mask`.
    void load_stock(std::string_view code, std::string_view name, const StockRows& rows, std::string_view slot_mask);
    // Rebuilds the bars from `rows` with the screening date of its newest day
    // row, the variables kept (a single-stock run moving to its next bar).
    void set_bars(const StockRows& rows, std::string_view slot_mask);

    struct Result {
        float value = 0;
        std::string text;  // the text of a text expression, markers removed; "" for a number
    };
    // Tokens from..to (1-based, inclusive) of program line `line` as one
    // expression. Throws EvalError (see above).
    Result eval_expr(int line, int from, int to);

private:
    std::vector<std::vector<std::string>> lines_;
    EvalServices services_;
    EvalState state_;
    BarStore bars_;
};

// The line the debug window shows for a failure.
std::string failure_text(const EvalError& e);

}  // namespace strategy::eval
