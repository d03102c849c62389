#pragma once
// Day rows with an empty chip row each (the chip stores then hold the day
// bars), for the tests of the values that read the chip stores.

#include <string>
#include <vector>

#include "strategy/eval/eval_fixture.h"

namespace eval_test {

inline strategy::eval::StockRows with_chips(const std::vector<float>& closes) {
    strategy::eval::StockRows rows = day_rows(closes);
    rows.chips.assign(closes.size(), strategy::eval::ChipCells{});
    return rows;
}

// The date text of day row i, as the side results record it.
inline std::string date_of(const strategy::eval::StockRows& rows, std::size_t i) {
    return std::to_string(rows.day.date[i]);
}

}  // namespace eval_test
