#pragma once
// A run's state over a stock made of given bars, for the evaluator tests:
// value tokens and expressions are evaluated against it directly.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "strategy/eval/bar_store.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/eval_state.h"
#include "strategy/eval/expr.h"
#include "strategy/eval/services.h"
#include "strategy/eval/value_table.h"

namespace eval_test {

struct Log : strategy::eval::DebugLog {
    std::vector<std::string> lines;
    void debug_line(const std::string& text) override { lines.push_back(text); }
};

// Day rows with the given closes (open = close, high = close + 1, low = close
// - 1, volume 10 x index + 100), on consecutive dates from 1130102.
inline strategy::eval::StockRows day_rows(const std::vector<float>& closes) {
    strategy::eval::StockRows rows;
    for (std::size_t i = 0; i < closes.size(); ++i) {
        ind::Bar b;
        b.date = 1130102 + static_cast<int>(i % 28) + static_cast<int>(i / 28) * 100;
        b.open = closes[i];
        b.high = closes[i] + 1;
        b.low = closes[i] - 1;
        b.close = closes[i];
        b.change = i == 0 ? 0.0f : closes[i] - closes[i - 1];
        b.volume = static_cast<float>(10 * i + 100);
        rows.day.append(b);
    }
    return rows;
}

struct Run {
    strategy::eval::EvalState st;
    strategy::eval::BarStore bars;
    Log log;
    strategy::eval::EvalServices svc{nullptr, &log};
    strategy::eval::EvalContext cx{st, bars, svc};

    void load(const strategy::eval::StockRows& rows, std::string_view mask = "11111111111") {
        st.clear_for_stock();
        bars.aggregate_bars(rows, mask);
    }
    float value(const std::string& token) { return strategy::eval::eval_value(cx, token); }
    float expr(const std::vector<std::string>& tokens) { return strategy::eval::eval_expr(cx, tokens); }
    std::string text() const { return strategy::eval::plain_text(st.expr_text); }
    // The kind of the failure a value token ends with; a test failure when it
    // gives a value.
    strategy::eval::EvalError::Kind failure(const std::string& token) {
        try {
            value(token);
        } catch (const strategy::eval::EvalError& e) {
            return e.kind();
        }
        ADD_FAILURE() << token << " did not fail";
        return strategy::eval::EvalError::database;
    }
};

}  // namespace eval_test
