// The strategy language's evaluator over a fixed stock: each line of the input
// is a line of tokens ("|" between them), evaluated as an expression and its
// first token as a value. A failure of an evaluation is an EvalError (or
// another exception a run catches); nothing writes outside its buffers
// (the sanitizers watch that) and nothing hangs.

#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "strategy/eval/bar_store.h"
#include "strategy/eval/eval_state.h"
#include "strategy/eval/expr.h"
#include "strategy/eval/services.h"
#include "strategy/program/token.h"

namespace {

using namespace strategy::eval;

StockRows fixed_stock() {
    StockRows rows;
    for (int i = 0; i < 260; ++i) {
        ind::Bar b;
        b.date = 1120102 + (i % 28) + (i / 28) * 100;
        b.close = std::round((50 + 10 * std::sin(i / 7.0) + i * 0.05) * 100) / 100;
        b.open = b.close - 0.5f;
        b.high = b.close + 1;
        b.low = b.close - 1;
        b.change = i == 0 ? 0.0f : 0.3f;
        b.volume = static_cast<float>(10 * i + 100);
        rows.day.append(b);
    }
    return rows;
}

struct Stock {
    EvalState st;
    BarStore bars;
    EvalServices svc{nullptr, nullptr};
    EvalContext cx{st, bars, svc};
    Stock() { bars.aggregate_bars(fixed_stock(), "11111111111"); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Stock stock;
    stock.st.clear_for_stock();
    // Variables a program may have set: offsets and windows out of every range.
    stock.st.scalar_vals[0] = -40;
    stock.st.scalar_vals[1] = 300;
    stock.st.scalar_vals[2] = 1e30f;
    (void)stock.st.custom.assign("x", -30);
    (void)stock.st.custom.assign("y", 300);
    (void)stock.st.custom.assign("z", -1e9f);
    for (const std::string& line : fuzz::lines_of(fuzz::bytes_of(data, size), 64)) {
        const std::vector<std::string> tokens = strategy::split_line_tokens(line);
        if (tokens.empty()) continue;
        try {
            (void)eval_expr(stock.cx, tokens);
        } catch (const std::exception&) {}
        try {
            (void)eval_value(stock.cx, tokens[0]);
        } catch (const std::exception&) {}
        FUZZ_CHECK(stock.st.ind_buf.size() == static_cast<std::size_t>(kIndRecords));
    }
    return 0;
}
