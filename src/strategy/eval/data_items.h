#pragma once
// Literal, variable and data-item values (codes 026-058), registered by
// add_data_items (value_table.h). Data items read one column of the bar k
// bars back in the period of their letter; the chip items read the chip
// stores (A day, B week, C month), and those without a letter the day chip
// store. An offset that names no bar gives 0 (漲跌幅: -1).

#include "strategy/eval/bar_store.h"

namespace strategy::eval {

// 法人區間買賣: the sum of chip column `column` (chip::f_diff or
// chip::t_diff) over the newest `days` bars of the day chip store, rounded to
// a whole number after each addition; 0 when the store has fewer bars.
double inst_range_sum(const BarStore& bars, int column, int days);

}  // namespace strategy::eval
