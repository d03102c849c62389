#include "strategy/eval/value_table.h"

#include <stdexcept>
#include <string>

namespace strategy::eval {

void ValueTable::add(int code, ValueFn fn) {
    if (code < 0 || code > kMaxCode || fns_[static_cast<std::size_t>(code)] != nullptr)
        throw std::logic_error("value code " + std::to_string(code) + " registered twice or out of range");
    fns_[static_cast<std::size_t>(code)] = fn;
}

const ValueTable& value_table() {
    static const ValueTable table = [] {
        ValueTable t;
        add_data_items(t);
        add_averages(t);
        add_average_crosses(t);
        add_oscillators(t);
        add_sar(t);
        add_ranges(t);
        add_flows(t);
        add_patterns(t);
        add_arrays(t);
        add_array_transforms(t);
        add_array_patterns(t);
        add_math_values(t);
        add_file_values(t);
        add_text_values(t);
        add_candles(t);
        add_bar_values(t);
        add_fundamental_values(t);
        add_position_values(t);
        return t;
    }();
    return table;
}

}  // namespace strategy::eval
