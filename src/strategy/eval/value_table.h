#pragma once
// The value functions of the strategy language, one handler per token code.
// Each family of values registers its codes in its own file (add_data_items,
// add_averages, ...); value_table() holds them all. A handler gets the run's
// context and the token text and returns the token's value; it throws
// EvalError for a failure that ends the evaluation.

#include <array>
#include <string_view>

#include "strategy/eval/bar_store.h"
#include "strategy/eval/eval_state.h"
#include "strategy/eval/services.h"

namespace strategy::eval {

// What a handler may read and change: the run's state, the stock's bars and
// the outside services.
struct EvalContext {
    EvalState& st;
    const BarStore& bars;
    const EvalServices& svc;
};

using ValueFn = float (*)(EvalContext& cx, std::string_view token);

inline constexpr int kMaxCode = 399;

class ValueTable {
public:
    // Registers the handler of a code (0..kMaxCode). Throws std::logic_error
    // when the code already has one.
    void add(int code, ValueFn fn);
    // The handler of a code, nullptr for none.
    ValueFn find(int code) const {
        return code >= 0 && code <= kMaxCode ? fns_[static_cast<std::size_t>(code)] : nullptr;
    }

private:
    std::array<ValueFn, kMaxCode + 1> fns_{};
};

// Every family's handlers, registered once.
const ValueTable& value_table();

// The families (each in its own file).
void add_data_items(ValueTable& t);       // 025-058
void add_averages(ValueTable& t);         // 059, 060, 327
void add_average_crosses(ValueTable& t);  // 061, 246
void add_oscillators(ValueTable& t);      // line oscillators: 069-090, 095, 178, 185, 247-253, 262
void add_sar(ValueTable& t);              // 093, 094
void add_ranges(ValueTable& t);    // ranks and window values: 062, 063, 065-068, 150-155, 157, 158, 164, 169, 174, 188
void add_flows(ValueTable& t);     // swing, money and in/out flow: 064, 091, 092, 182, 183, 186, 187, 209
void add_patterns(ValueTable& t);  // waves and divergences: 160, 161, 170-173, 175, 176, 184
void add_arrays(ValueTable& t);    // 190, 191
void add_array_transforms(ValueTable& t);    // 192-197, 261, 263, 264
void add_array_patterns(ValueTable& t);      // 198-200, 202
void add_math_values(ValueTable& t);         // 096-098, 124, 130-138
void add_file_values(ValueTable& t);         // 128, 139, 216
void add_text_values(ValueTable& t);         // 177, 224-232, 260; 206, 238-240 unsupported; 201, 254, 255, 257, 266,
                                             // 269, 271-273 without a computation
void add_candles(ValueTable& t);             // 179-181, 205, 207, 208, 235-237, 251, 280
void add_bar_values(ValueTable& t);          // 162, 163, 165-168, 189, 217, 218, 256
void add_fundamental_values(ValueTable& t);  // 156, 159, 203, 204
void add_position_values(ValueTable& t);     // 242, 278, 279

}  // namespace strategy::eval
